#!/usr/bin/python3
"""Reads business-card payloads the way a contact app would, for the card readers test.

    read_cards.py PAYLOADS.json

PAYLOADS.json holds a JSON array of payload texts. Prints a JSON array with one entry per
payload: the card's properties in order as [name, value] pairs, or {"error": text} when the
card cannot be read.

A vCard is read with vobject (Debian: python3-vobject). A property's name carries its bare
parameters ("TEL;WORK;VOICE"); N, ADR and ORG give the list of their components, any
component that the reader split further being a list itself.

A MECARD is read by the DoCoMo rules: the fields end at a ";" that no backslash escapes,
each field is NAME:value, and a backslash takes the next character literally.
"""
import json
import sys

import vobject


def vcard_value(prop):
    value = prop.value
    if prop.name == "N":
        return [value.family, value.given, value.additional, value.prefix, value.suffix]
    if prop.name == "ADR":
        return [value.box, value.extended, value.street, value.city, value.region, value.code, value.country]
    return value


def read_vcard(text):
    card = vobject.readOne(text)
    return [[";".join([prop.name] + prop.singletonparams), vcard_value(prop)] for prop in card.getChildren()]


def split_unescaped(text, separator):
    parts, current, escaped = [], "", False
    for char in text:
        if escaped:
            current += "\\" + char
            escaped = False
        elif char == "\\":
            escaped = True
        elif char == separator:
            parts.append(current)
            current = ""
        else:
            current += char
    if escaped:
        raise ValueError("a backslash at the end")
    return parts + [current]


def unescape(text):
    out, escaped = "", False
    for char in text:
        if escaped or char != "\\":
            out += char
            escaped = False
        else:
            escaped = True
    return out


def read_mecard(text):
    fields = split_unescaped(text[len("MECARD:"):], ";")
    if fields[-2:] != ["", ""]:
        raise ValueError("the card does not end in ;;")
    fields = fields[:-2]
    pairs = []
    for field in fields:
        name, colon, value = field.partition(":")
        if not colon:
            raise ValueError("a field without a name: " + field)
        pairs.append([name, unescape(value)])
    return pairs


def read(text):
    try:
        return read_mecard(text) if text.startswith("MECARD:") else read_vcard(text)
    except Exception as error:  # the test shows which card and why
        return {"error": "%s: %s" % (type(error).__name__, error)}


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        payloads = json.load(source)
    json.dump([read(text) for text in payloads], sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
