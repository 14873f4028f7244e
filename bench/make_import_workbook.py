#!/usr/bin/python3
"""Writes the workbook the import benchmark reads: a "名片--VCARD" sheet filled to the last
row an .xls sheet has (65,536 rows: type, headers and 65,534 cards), all 25 columns filled.
The thirteen text columns of a card are distinct texts, the mobile and QQ numbers are numbers
and the ten pass-through columns repeat a few batch labels, about 850,000 distinct texts in
all (FreeXL reads at most 1,048,576).

    /usr/bin/python3 bench/make_import_workbook.py OUTPUT.xls|OUTPUT.xlsx|OUTPUT.csv

The same sheet goes into an .xlsx workbook (texts in the shared-string table, as spreadsheet
programs write them) or a UTF-8 .csv table when the output's name ends so.
"""

import csv
import os
import sys
import zipfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
import workbooks  # noqa: E402

HEADERS = ["文件名", "姓名", "昵称", "公司", "职位", "工作电话", "家庭电话", "手机", "工作传真", "家庭传真",
           "工作地址", "家庭地址", "QQ", "邮箱", "个人主页"]
LAST_ROW = 65535  # rows count from 0 here


def card(n):
    return ["名片%06d" % n, "张三%d" % n, "小张%d" % n, "维尔昆科技有限公司第%d分部" % (n % 500), "工程师",
            "010-%08d" % n, "021-%08d" % n, 13800000000 + n, "010-9%07d" % n, "021-9%07d" % n,
            "北京市海淀区中关村大街%d号" % n, "北京市朝阳区建国路%d号" % n, 100000 + n,
            "user%d@example.com" % n, "https://www.example.com/u/%d" % n] + ["第%d批-%d" % (n % 50, k) for k in range(1, 11)]


def sheet_rows():
    yield ["名片--VCARD"]
    yield HEADERS + workbooks.PASS_THROUGH_HEADERS
    for row in range(2, LAST_ROW + 1):
        yield card(row - 1)


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def write_xlsx(path):
    main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    package_ns = "http://schemas.openxmlformats.org/package/2006/relationships"
    strings = {}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("[Content_Types].xml", '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                         'content-types"/>')
        archive.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                         'Target="xl/workbook.xml"/></Relationships>' % (package_ns, rel_ns))
        archive.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" '
                         'sheetId="1" r:id="rId1"/></sheets></workbook>' % (main_ns, rel_ns))
        archive.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
                         'Type="%s/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" '
                         'Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>'
                         % (package_ns, rel_ns, rel_ns))
        with archive.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as out:
            out.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="%s">'
                       '<sheetData>' % main_ns).encode())
            for number, values in enumerate(sheet_rows(), start=1):
                cells = []
                for column, value in enumerate(values):
                    where = "%s%d" % (column_name(column), number)
                    if isinstance(value, str):
                        index = strings.setdefault(value, len(strings))
                        cells.append('<c r="%s" t="s"><v>%d</v></c>' % (where, index))
                    else:
                        cells.append('<c r="%s"><v>%d</v></c>' % (where, value))
                out.write(('<row r="%d">%s</row>' % (number, "".join(cells))).encode())
            out.write(b"</sheetData></worksheet>")
        with archive.open("xl/sharedStrings.xml", "w", force_zip64=True) as out:
            out.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="%s" count="%d" '
                       'uniqueCount="%d">' % (main_ns, len(strings), len(strings))).encode())
            for text in strings:
                out.write(("<si><t>%s</t></si>" % escape(text)).encode())
            out.write(b"</sst>")


def write_csv(path):
    with open(path, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out, lineterminator="\r\n")
        for values in sheet_rows():
            writer.writerow(values)


def main(path):
    if path.endswith(".xlsx"):
        return write_xlsx(path)
    if path.endswith(".csv"):
        return write_csv(path)
    book = workbooks.new_workbook()
    sheet = book.add_sheet("Sheet1")
    workbooks.fill_sheet(sheet, "名片--VCARD", HEADERS, [])
    for row in range(2, LAST_ROW + 1):
        values = card(row - 1)
        target = sheet.row(row)
        for column, value in enumerate(values):
            target.write(column, value)
        if row % 1000 == 0:
            sheet.flush_row_data()
    book.save(path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_import_workbook.py OUTPUT.xls|OUTPUT.xlsx|OUTPUT.csv")
    main(sys.argv[1])
