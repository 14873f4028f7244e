#!/usr/bin/python3
"""Writes the import workbooks (".xls", BIFF8) and text files described by a JSON source.

    /usr/bin/python3 data/workbooks.py [--xlsx] SOURCE.json OUTPUT_FOLDER

With --xlsx each workbook is also written as an Office Open XML workbook beside it, with the
same name ending in ".xlsx". write_xlsx() and write_ods() lay out the same sheet in those
formats for the import tests.

A source lists workbooks and text files:

    {"workbooks": [{"file": "电话模板.xls", "type": "电话", "note": "...",
                    "headers": ["文件名", "电话"], "rows": [["张三", 13800138000]]}],
     "texts": [{"file": "lines.txt", "lines": ["第一行", "第二行"]}]}

Every workbook gets the content type in cell (1, 1), the optional note in cell (1, 2), the
headers in row 2 followed by the ten pass-through headers 传值1 … 传值10, and its rows from
row 3 on. A cell value is a text, a number, or {"date": "YYYY-MM-DD"}. The output is the same
byte for byte every time, so the generated files can be compared with the committed ones.

Needs xlwt (Debian package python3-xlwt); the .xlsx and .ods forms need openpyxl and odfpy
(python3-openpyxl, python3-odf).
"""

import datetime
import io
import json
import os
import re
import sys
import zipfile

import xlwt

PASS_THROUGH_HEADERS = ["传值%d" % n for n in range(1, 11)]

TYPE_STYLE = xlwt.easyxf("font: bold on, colour dark_red")
NOTE_STYLE = xlwt.easyxf("font: italic on, colour grey50")
HEADER_STYLE = xlwt.easyxf("font: bold on; pattern: pattern solid, fore_colour light_turquoise;"
                           "borders: bottom thin")
DATE_STYLE = xlwt.easyxf(num_format_str="yyyy-mm-dd")


def write_cell(sheet, row, column, value):
    """Writes one value; row and column count from 0 as xlwt counts."""
    if isinstance(value, dict) and "date" in value:
        sheet.write(row, column, datetime.date.fromisoformat(value["date"]), DATE_STYLE)
    elif value is None or value == "":
        return
    else:
        sheet.write(row, column, value)


def new_workbook():
    return xlwt.Workbook(encoding="utf-8")


def fill_sheet(sheet, type_name, headers, rows, note=None, pass_through=True):
    """Lays out one sheet after the import template of its content type."""
    sheet.write(0, 0, type_name, TYPE_STYLE)
    if note:
        sheet.write(0, 1, note, NOTE_STYLE)
    all_headers = list(headers) + (PASS_THROUGH_HEADERS if pass_through else [])
    for column, header in enumerate(all_headers):
        sheet.write(1, column, header, HEADER_STYLE)
        sheet.col(column).width = 256 * max(10, min(40, 2 * len(header) + 4))
    for offset, row in enumerate(rows):
        for column, value in enumerate(row):
            write_cell(sheet, 2 + offset, column, value)


def write_workbook(path, type_name, headers, rows, note=None, pass_through=True):
    book = new_workbook()
    fill_sheet(book.add_sheet("Sheet1"), type_name, headers, rows, note, pass_through)
    book.save(path)


def sheet_grid(type_name, headers, rows, note=None, pass_through=True):
    """The sheet as rows of values from row 1, laid out as fill_sheet() lays it out."""
    all_headers = list(headers) + (PASS_THROUGH_HEADERS if pass_through else [])
    return [[type_name] + ([note] if note else []), all_headers] + [list(row) for row in rows]


def grid_value(value):
    """A value of the source as a Python value: a date becomes a datetime.date."""
    if isinstance(value, dict) and "date" in value:
        return datetime.date.fromisoformat(value["date"])
    return value


# XML cannot hold these characters; Office Open XML writes them as _xHHHH_.
XML_ILLEGAL = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f]")


DEL_STAND_IN = "\ue000"


def fixed_zip(path, changes=None):
    """Writes the archive again with fixed entry times, so the output is the same every time;
    `changes` maps an entry's name to a function that rewrites its bytes."""
    with zipfile.ZipFile(path) as archive:
        entries = [(info, archive.read(info)) for info in archive.infolist()]
    with zipfile.ZipFile(path, "w") as archive:
        for info, data in entries:
            data = (changes or {}).get(info.filename, lambda same: same)(data)
            fixed = zipfile.ZipInfo(info.filename, date_time=(2020, 1, 1, 0, 0, 0))
            fixed.compress_type = zipfile.ZIP_STORED if info.filename == "mimetype" else zipfile.ZIP_DEFLATED
            fixed.external_attr = 0o644 << 16
            archive.writestr(fixed, data)


def write_xlsx(path, type_name, headers, rows, note=None, pass_through=True):
    import openpyxl
    from openpyxl.styles import Font, PatternFill

    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Sheet1"
    stamp = datetime.datetime(2020, 1, 1)
    book.properties.created = book.properties.modified = stamp
    for r, row in enumerate(sheet_grid(type_name, headers, rows, note, pass_through), start=1):
        for c, value in enumerate(row, start=1):
            value = grid_value(value)
            if value is None or value == "":
                continue
            if isinstance(value, str):
                value = XML_ILLEGAL.sub(lambda m: "_x%04X_" % ord(m.group()), value)
            cell = sheet.cell(row=r, column=c, value=value)
            if isinstance(value, datetime.date):
                cell.number_format = "yyyy-mm-dd"
            if r == 1 and c == 1:
                cell.font = Font(bold=True, color="800000")
            elif r == 2:
                cell.font = Font(bold=True)
                cell.fill = PatternFill("solid", fgColor="CCFFFF")
    book.save(path)
    # openpyxl stamps the time of writing into the archive; fixed times keep the output equal.
    fixed_zip(path, {"docProps/core.xml": lambda data: re.sub(
        rb"<dcterms:(created|modified)([^>]*)>[^<]*<", rb"<dcterms:\1\2>2020-01-01T00:00:00Z<", data)})


def write_ods(path, type_name, headers, rows, note=None, pass_through=True):
    from odf import teletype
    from odf.opendocument import OpenDocumentSpreadsheet
    from odf.table import Table, TableCell, TableRow
    from odf.text import P

    def cell(value, repeated):
        value = grid_value(value)
        extra = {"numbercolumnsrepeated": repeated} if repeated > 1 else {}
        if value is None or value == "":
            return TableCell(**extra)
        if isinstance(value, bool) or not isinstance(value, (int, float, str, datetime.date)):
            raise ValueError("no .ods form for %r" % (value,))
        if isinstance(value, datetime.date):
            made = TableCell(valuetype="date", datevalue=value.isoformat(), **extra)
        elif isinstance(value, (int, float)):
            made = TableCell(valuetype="float", value=repr(value), **extra)
        else:
            made = TableCell(valuetype="string", **extra)
            # XML cannot hold the control characters (trimmed away anyway); DEL it can, but
            # odfpy would replace it, so it goes in as a stand-in that is swapped back below.
            value = XML_ILLEGAL.sub("", value).replace("\x7f", DEL_STAND_IN)
        paragraph = P()
        teletype.addTextToElement(paragraph, str(value))
        made.addElement(paragraph)
        return made

    document = OpenDocumentSpreadsheet()
    table = Table(name="Sheet1")
    for row in sheet_grid(type_name, headers, rows, note, pass_through):
        table_row = TableRow()
        # Equal neighbours share one cell repeated, and the row is filled out with one empty
        # cell repeated, as LibreOffice writes them.
        column = 0
        while column < len(row):
            repeated = 1
            while column + repeated < len(row) and row[column + repeated] == row[column]:
                repeated += 1
            table_row.addElement(cell(row[column], repeated))
            column += repeated
        table_row.addElement(TableCell(numbercolumnsrepeated=1024 - len(row)))
        table.addElement(table_row)
    table.addElement(TableRow(numberrowsrepeated=1048000))
    document.spreadsheet.addElement(table)
    buffer = io.BytesIO()
    document.write(buffer)
    with open(path, "wb") as out:
        out.write(buffer.getvalue())
    fixed_zip(path, {"content.xml": lambda data: data.replace(DEL_STAND_IN.encode(), b"\x7f")})


def write_text(path, lines):
    with open(path, "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("utf-8"))


def generate(source, folder, xlsx=False):
    with open(source, encoding="utf-8") as f:
        source_data = json.load(f)
    os.makedirs(folder, exist_ok=True)
    for book in source_data.get("workbooks", []):
        arguments = (book["type"], book["headers"], book.get("rows", []), book.get("note"),
                     book.get("passThrough", True))
        write_workbook(os.path.join(folder, book["file"]), *arguments)
        if xlsx:
            write_xlsx(os.path.join(folder, os.path.splitext(book["file"])[0] + ".xlsx"), *arguments)
    for text in source_data.get("texts", []):
        write_text(os.path.join(folder, text["file"]), text["lines"])


if __name__ == "__main__":
    arguments = sys.argv[1:]
    with_xlsx = arguments[:1] == ["--xlsx"]
    if with_xlsx:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit("usage: workbooks.py [--xlsx] SOURCE.json OUTPUT_FOLDER")
    generate(arguments[0], arguments[1], with_xlsx)
