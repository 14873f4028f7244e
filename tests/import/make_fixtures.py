#!/usr/bin/python3
"""Writes the workbooks and damaged files that the import tests read.

    /usr/bin/python3 tests/import/make_fixtures.py OUTPUT_FOLDER

Each fixture shows one behaviour of the import; the tests name them by file. Every sheet
written by sheet() is also written as tables of separated fields in each encoding and with
each separator the import reads ("phone.csv", "phone-gbk.csv", "phone.tsv" ...) and as an
.xlsx and an .ods workbook (through data/workbooks.py), so that the tests can run one table of
cases over every form.
"""

import csv
import datetime
import io
import os
import struct
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
import workbooks  # noqa: E402
import xlwt  # noqa: E402
from xlwt import CompoundDoc  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) == 2 else sys.exit("usage: make_fixtures.py OUTPUT_FOLDER")
os.makedirs(OUT, exist_ok=True)


def path(name):
    return os.path.join(OUT, name)


# The forms of a sheet as a table of separated fields: name ending, separator, whether each
# row is filled up to the widest with empty fields (as spreadsheet programs save), encoding.
TABLE_FORMS = [
    (".csv", ",", False, lambda text: text.encode("utf-8")),
    ("-bom.csv", ",", False, lambda text: b"\xef\xbb\xbf" + text.encode("utf-8")),
    ("-gbk.csv", ",", False, lambda text: text.encode("gbk")),
    ("-utf16le.csv", ",", True, lambda text: b"\xff\xfe" + text.encode("utf-16-le")),
    ("-utf16be.csv", "\t", False, lambda text: b"\xfe\xff" + text.encode("utf-16-be")),
    ("-semicolon.csv", ";", True, lambda text: text.encode("utf-8")),
    (".tsv", "\t", False, lambda text: text.encode("utf-8")),
]


def write_tables(stem, grid):
    width = max(len(row) for row in grid)
    for ending, separator, padded, encode in TABLE_FORMS:
        text = io.StringIO()
        writer = csv.writer(text, delimiter=separator, lineterminator="\r\n")
        for row in grid:
            cells = ["" if value is None else str(value) for value in row]
            writer.writerow(cells + [""] * (width - len(cells)) if padded else cells)
        with open(path(stem + ending), "wb") as out:
            out.write(encode(text.getvalue()))


def sheet(name, type_name, headers, rows, pass_through=True):
    workbooks.write_workbook(path(name), type_name, headers, rows, None, pass_through)
    stem = name[: -len(".xls")]
    workbooks.write_xlsx(path(stem + ".xlsx"), type_name, headers, rows, None, pass_through)
    workbooks.write_ods(path(stem + ".ods"), type_name, headers, rows, None, pass_through)
    all_headers = list(headers) + (workbooks.PASS_THROUGH_HEADERS if pass_through else [])
    write_tables(stem, [[type_name], all_headers] + [list(row) for row in rows])


def pass_values(tag):
    return ["%s-p%d" % (tag, n) for n in range(1, 11)]


# One workbook per content type; each also shows where its row test ends the import.

sheet("phone.xls", "电话", ["文件名", "电话"], [
    ["p1", 13800138000] + pass_values("p1"),
    ["p2", "010-62345678"],
    ["p3", 10086],
    [],                       # row 6 is empty: the import ends here
    ["never", 1],
])

sheet("single-text-gap.xls", "单项文本", ["文件名", "文本"], [
    ["t1", "第一行文本"],
    ["", "没有文件名"],        # column 1 empty: the import ends here
    ["t3", "never read"],
])

sheet("url.xls", "网址", ["文件名", "网址"], [["u1", "https://www.example.com/?a=1&b=二"] + pass_values("u1")])

sheet("email.xls", "邮箱", ["文件名", "邮箱"], [["e1", "someone@example.com"] + pass_values("e1")])

sheet("sms.xls", "短信", ["文件名", "手机号码", "信息"], [
    ["s1", "10086", "CXHF"] + pass_values("s1"),
    ["s2", "", "没有号码"],    # no mobile number: the import ends here
    ["s3", "10010", "never"],
])

sheet("wifi.xls", "Wifi配置", ["文件名", "账号", "密码", "加密类型"], [
    ["w1", "office;5G", "p@ss:w,rd\\1", "WPA2-AES"] + pass_values("w1"),
    ["w2", "open", "", "WEP"],  # empty password: the import ends here
    ["w3", "guest", "88888888", "WEP"],
])

sheet("mecard.xls", "名片--MECARD", ["文件名", "姓名", "公司", "职位", "电话", "QQ", "邮箱", "地址", "个人主页"], [
    ["m1", "张三", "公司A", "经理", "13800138000", 10001, "zs@example.com", "北京", "https://a.example.com"]
    + pass_values("m1"),
    ["", "无文件名"],                                # kept, with an empty file name
    ["", "", "", "", "", "", "", "", "only column 9"],  # columns 1 to 8 empty: the import ends here
    ["m4", "never"],
])

sheet("vcard.xls", "名片--VCARD", ["文件名", "姓名", "昵称", "公司", "职位", "工作电话", "家庭电话", "手机",
                                  "工作传真", "家庭传真", "工作地址", "家庭地址", "QQ", "邮箱", "个人主页"], [
    ["v1", "李四", "小李", "公司B", "总监", "010-1", "010-2", 13900139000, "010-3", "010-4", "工作地址1", "家庭地址1",
     10002, "ls@example.com", "https://b.example.com"] + pass_values("v1"),
    ["", "", "", "", "", "", "", "", "", "", "", "", "", "only-email@example.com"],  # column 14: kept
    ["", "", "", "", "", "", "", "", "", "", "", "", "", "", "only column 15"],      # the import ends here
])

# "多项文本": two items before the ten pass-through headers (E = 14, L = 3).
sheet("multi-text.xls", "多项文本", ["文件名", "姓名", "电话"], [
    ["x1", "王五", 13700137000] + pass_values("x1"),
    ["x2", "赵六"],            # an empty item value still gives its line
])

# Nine headers after column 1: no items, and the pass-through columns start at column 1.
sheet("multi-text-nine-headers.xls", "多项文本", ["文件名"] + ["传值%d" % n for n in range(1, 10)],
      [["n1"] + ["v%d" % n for n in range(2, 11)]], pass_through=False)

# Eight headers after column 1: a pass-through column would lie left of column 1.
sheet("multi-text-eight-headers.xls", "多项文本", ["文件名"] + ["传值%d" % n for n in range(1, 9)],
      [["bad", "x"]], pass_through=False)

# The type name is compared exactly.
for name, type_name in [("type-trailing-space.xls", "电话 "), ("type-lower-case.xls", "wifi配置"),
                        ("type-empty.xls", "")]:
    sheet(name, type_name, ["文件名", "电话"], [["a", "1"]])

# File names repeat once trimmed: " 甲\t" is stored as "甲".
sheet("repeated-names.xls", "单项文本", ["文件名", "文本"], [["甲", "1"], ["乙", "2"], [" 甲\t", "3"]])
# A name repeated far down a long sheet, after names that differ from it only in case.
sheet("repeated-names-late.xls", "单项文本", ["文件名", "文本"],
      [["n%d" % n, "x"] for n in range(300)] + [["N7", "x"], ["n7", "x"]])

# Trimming removes codes 0 to 32 at both ends and nothing else.
sheet("trimming.xls", "单项文本", ["文件名", "文本"], [
    ["  f1\t", "  138\t", "\u3000全角空格\u3000", "\x01\x1f控制符\x7f", " 中间 的 空格 "],
])

# Cell values of every kind, in column 2 from row 3 on (column 1 holds a label).
book = workbooks.new_workbook()
ws = book.add_sheet("Sheet1")
ws.write(0, 0, "单项文本")
cells = [
    ("whole", 13800138000),
    ("one", 1),
    ("one-float", 1.0),
    ("tenth", 0.1),
    ("negative", -3.25),
    ("big", 1e20),
    ("twelve-digits", 123456789012),
    ("small", 0.0001),
    ("text-digits", "007"),
    ("date", (datetime.date(2024, 3, 5), "yyyy-mm-dd")),
    ("datetime", (datetime.datetime(2024, 3, 5, 14, 7, 9), "yyyy-mm-dd hh:mm:ss")),
    ("time", (datetime.time(14, 7, 9), "hh:mm:ss")),
    ("emoji", "😀;:,\\\""),
    ("empty", None),
]
for row, (label, value) in enumerate(cells, start=2):
    ws.write(row, 0, label)
    if isinstance(value, tuple):
        ws.write(row, 1, value[0], xlwt.easyxf(num_format_str=value[1]))
    elif value is not None:
        ws.write(row, 1, value)
book.save(path("cells.xls"))

# Texts of up to 8000 bytes each run over at most one record boundary of the string table.
sheet("long-cells.xls", "单项文本", ["文件名", "文本"],
      [["c%d" % i, chr(0x4E00 + i) * 3999 + "尾"] for i in range(20)]
      + [["a%d" % i, ("b%02d" % i) * 2000] for i in range(20)] + [["last", "末"]])

# The longest text a cell can hold (32767 characters), in Chinese and in ASCII: both run
# over several record boundaries.
sheet("large-cell.xls", "单项文本", ["文件名", "文本"], [["big", "汉" * 32766 + "尾"], ["after", "后"]])
sheet("large-ascii-cell.xls", "单项文本", ["文件名", "文本"], [["big", "x" * 32767]])


# An Excel 5.0/95 workbook (BIFF5) in code page 936, written record by record.
def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def biff5_workbook(cells_by_position):
    def bof(kind):
        return record(0x0809, struct.pack("<HHHH", 0x0500, kind, 0x096C, 0x07C9))

    sheet_body = bof(0x0010)
    rows = max(r for r, _ in cells_by_position) + 1
    cols = max(c for _, c in cells_by_position) + 1
    sheet_body += record(0x0200, struct.pack("<HHHHH", 0, rows, 0, cols, 0))
    for (r, c), value in sorted(cells_by_position.items()):
        if isinstance(value, str):
            text = value.encode("gbk")
            sheet_body += record(0x0204, struct.pack("<HHHH", r, c, 15, len(text)) + text)
        else:
            sheet_body += record(0x0203, struct.pack("<HHHd", r, c, 15, value))
    sheet_body += record(0x000A, b"")

    name = "工作表1".encode("gbk")
    xf = struct.pack("<HHHHHHHH", 0, 0, 0x0001, 0, 0, 0, 0, 0)  # font 0, General, cell style
    globals_part = [bof(0x0005), record(0x0042, struct.pack("<H", 936))]
    for _ in range(4):
        globals_part.append(record(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0)
                                   + struct.pack("<B", 5) + b"Arial"))
    globals_part += [record(0x00E0, xf)] * 16
    boundsheet_size = 4 + 4 + 2 + 1 + len(name)
    offset = sum(len(part) for part in globals_part) + boundsheet_size + 4
    globals_part.append(record(0x0085, struct.pack("<IHB", offset, 0, len(name)) + name))
    globals_part.append(record(0x000A, b""))
    return b"".join(globals_part) + sheet_body


def save_compound(file, stream, stream_name="Workbook"):
    buffer = io.BytesIO()
    CompoundDoc.XlsDoc().save(buffer, stream)
    data = bytearray(buffer.getvalue())
    if stream_name != "Workbook":
        old = "Workbook\x00".encode("utf-16-le")
        new = (stream_name + "\x00").encode("utf-16-le")
        at = data.index(old)
        data[at:at + 64] = new + b"\x00" * (64 - len(new))
        struct.pack_into("<H", data, at + 64, len(new))
    with open(file, "wb") as out:
        out.write(data)


save_compound(path("biff5-gbk.xls"), biff5_workbook({
    (0, 0): "电话", (1, 0): "文件名", (1, 1): "电话",
    (2, 0): "旧版一", (2, 1): 13800138000.0,
    (3, 0): "旧版二", (3, 1): "010-62345678",
}), "Book")


# A workbook protected by a password: its globals carry a FILEPASS record (RC4).
def with_filepass(stream):
    filepass = record(0x002F, struct.pack("<HHH", 1, 1, 1) + bytes(48))
    kind, length = struct.unpack_from("<HH", stream, 0)
    assert kind == 0x0809
    first = 4 + length
    out = bytearray(stream[:first] + filepass + stream[first:])
    # Sheet positions in BOUNDSHEET records move by the inserted record.
    at = 0
    while at < len(out):
        kind, length = struct.unpack_from("<HH", out, at)
        if kind == 0x0085:
            (position,) = struct.unpack_from("<I", out, at + 4)
            struct.pack_into("<I", out, at + 4, position + len(filepass))
        if kind == 0x000A:
            break
        at += 4 + length
    return bytes(out)


protected = workbooks.new_workbook()
workbooks.fill_sheet(protected.add_sheet("Sheet1"), "电话", ["文件名", "电话"], [["a", "1"]])
save_compound(path("encrypted.xls"), with_filepass(protected.get_biff_data()))

# Formula cells, with the results a spreadsheet program stored when it last calculated them.
def with_formula_results(stream, results):
    """Puts `results` (in cell order) into the FORMULA records of the stream; a text result
    gets the STRING record that follows its formula."""
    out = bytearray()
    at = 0
    pending = list(results)
    while at < len(stream):
        kind, length = struct.unpack_from("<HH", stream, at)
        body = bytearray(stream[at + 4:at + 4 + length])
        extra = b""
        if kind == 0x0006 and pending:
            value = pending.pop(0)
            if isinstance(value, bool):
                body[6:14] = struct.pack("<BBBBBBH", 1, 0, int(value), 0, 0, 0, 0xFFFF)
            elif isinstance(value, (int, float)):
                body[6:14] = struct.pack("<d", value)
            elif isinstance(value, tuple):  # ("error", code)
                body[6:14] = struct.pack("<BBBBBBH", 2, 0, value[1], 0, 0, 0, 0xFFFF)
            elif value == "":
                body[6:14] = struct.pack("<BBBBBBH", 3, 0, 0, 0, 0, 0, 0xFFFF)
            else:
                body[6:14] = struct.pack("<BBBBBBH", 0, 0, 0, 0, 0, 0, 0xFFFF)
                text = value.encode("utf-16-le")
                extra = record(0x0207, struct.pack("<HB", len(text) // 2, 1) + text)
        out += struct.pack("<HH", kind, len(body)) + body + extra
        at += 4 + length
    return bytes(out)


formulas = workbooks.new_workbook()
ws = formulas.add_sheet("Sheet1")
ws.write(0, 0, "单项文本")
formula_cells = [("number", 13800138000), ("fraction", 0.5), ("text", "公式结果😀"), ("true", True),
                 ("error", ("error", 0x07)), ("empty", "")]
for row, (label, _) in enumerate(formula_cells, start=2):
    ws.write(row, 0, label)
    ws.write(row, 1, xlwt.Formula("A1"))
ws.write(2 + len(formula_cells), 0, xlwt.Formula("A1"))  # a file name from a formula
ws.write(2 + len(formula_cells), 1, "plain")
save_compound(path("formulas.xls"), with_formula_results(
    formulas.get_biff_data(), [value for _, value in formula_cells] + ["公式文件名"]))

# Files that are no workbook at all, or only part of one.
with open(path("not-a-workbook.xls"), "wb") as out:
    out.write("这不是工作簿，只是一段文字。\r\n".encode("utf-8"))
open(path("empty.xls"), "wb").close()
with open(path("phone.xls"), "rb") as whole, open(path("truncated.xls"), "wb") as out:
    data = whole.read()
    out.write(data[: len(data) // 2])
with zipfile.ZipFile(path("xlsx-renamed.xls"), "w") as archive:
    archive.writestr("[Content_Types].xml", "<Types/>")
    archive.writestr("xl/workbook.xml", "<workbook/>")


# Workbooks of the zipped formats written part by part, for what the writers above never
# write: shared strings with runs and phonetic guides, styles that make numbers dates,
# cached formula results, and damaged or hostile archives.
MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"


def xlsx_parts(sheet_rows, shared=None, styles=None, date1904=False, sheet_head=""):
    """The parts of a one-sheet workbook; `sheet_rows` is the XML inside <sheetData>."""
    rels = ['<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>' % REL_NS]
    if shared is not None:
        rels.append('<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % REL_NS)
    if styles is not None:
        rels.append('<Relationship Id="rId3" Type="%s/styles" Target="/xl/styles.xml"/>' % REL_NS)
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types '
                               'xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s"><Relationship Id="rId1" '
                       'Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (PACKAGE_REL_NS, REL_NS),
        # The second sheet comes first in the file but second in the workbook's order.
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s">'
                           '<workbookPr date1904="%d"/><sheets><sheet name="一" sheetId="7" r:id="rId1"/>'
                           '<sheet name="二" sheetId="1" r:id="rId9"/></sheets></workbook>'
                           % (MAIN_NS, REL_NS, 1 if date1904 else 0),
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">%s'
                                      '<Relationship Id="rId9" Type="%s/worksheet" Target="worksheets/other.xml"/>'
                                      '</Relationships>' % (PACKAGE_REL_NS, "".join(rels), REL_NS),
        "xl/worksheets/other.xml": '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>'
                                   'never</t></is></c></row></sheetData></worksheet>' % MAIN_NS,
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8"?>%s<worksheet xmlns="%s"><dimension '
                                    'ref="A1:B20"/><sheetData>%s</sheetData><mergeCells count="0"/></worksheet>'
                                    % (sheet_head, MAIN_NS, sheet_rows),
    }
    if shared is not None:
        parts["xl/sharedStrings.xml"] = '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s">%s</sst>' % (
            MAIN_NS, "".join(shared))
    if styles is not None:
        parts["xl/styles.xml"] = '<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="%s">%s</styleSheet>' % (
            MAIN_NS, styles)
    return parts


def write_zip(name, parts, stored=()):
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as archive:
        for part, data in parts.items():
            archive.writestr(part, data.encode("utf-8") if isinstance(data, str) else data,
                             zipfile.ZIP_STORED if part in stored else zipfile.ZIP_DEFLATED)


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def label_rows(values):
    """Rows from row 3: the label in column A and the value cell's XML (for column B)."""
    rows = ['<row r="1"><c r="A1" t="inlineStr"><is><t>单项文本</t></is></c></row>']
    for number, (label, cell) in enumerate(values, start=3):
        rows.append('<row r="%d"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c>%s</row>'
                    % (number, number, xml_text(label), cell.replace("@", "B%d" % number)))
    return "".join(rows)


DATE_STYLES = ('<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\\-mm\\-dd\\ hh:mm:ss;@"/></numFmts>'
               '<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/>'
               '<xf numFmtId="164" applyNumberFormat="1"/><xf numFmtId="21" applyNumberFormat="1"/></cellXfs>')
SERIAL_DAY = (datetime.date(2024, 3, 5) - datetime.date(1899, 12, 30)).days
SERIAL_TIME = (14 * 3600 + 7 * 60 + 9) / 86400

# The cells of cells.xls, in the forms a spreadsheet program writes them to an .xlsx file.
write_zip("cells.xlsx", xlsx_parts(label_rows([
    ("whole", '<c r="@"><v>13800138000</v></c>'),
    ("one", '<c r="@" t="n"><v>1</v></c>'),
    ("one-float", '<c r="@"><v>1.0</v></c>'),
    ("tenth", '<c r="@"><v>0.1</v></c>'),
    ("negative", '<c r="@"><v>-3.25</v></c>'),
    ("big", '<c r="@"><v>1E+20</v></c>'),
    ("twelve-digits", '<c r="@"><v>123456789012</v></c>'),
    ("small", '<c r="@"><v>1.0000000000000001E-4</v></c>'),
    ("text-digits", '<c r="@" t="s"><v>0</v></c>'),
    ("date", '<c r="@" s="1"><v>%d</v></c>' % SERIAL_DAY),
    ("datetime", '<c r="@" s="2"><v>%r</v></c>' % (SERIAL_DAY + SERIAL_TIME)),
    ("time", '<c r="@" s="3"><v>%r</v></c>' % SERIAL_TIME),
    ("emoji", '<c r="@" t="s"><v>1</v></c>'),
    ("empty", '<c r="@" s="1"/>'),
]), shared=[
    "<si><t>007</t></si>",
    # Runs are joined; the phonetic guide is not part of the text.
    '<si><r><rPr><b/></rPr><t>😀;</t></r><r><t xml:space="preserve">:,\\"</t></r>'
    '<rPh sb="0" eb="1"><t>ふりがな</t></rPh><phoneticPr fontId="1"/></si>',
], styles=DATE_STYLES))

# Formula cells with the results the spreadsheet program stored, as in formulas.xls.
write_zip("formulas.xlsx", xlsx_parts(label_rows([
    ("number", '<c r="@"><f>A1</f><v>13800138000</v></c>'),
    ("fraction", '<c r="@"><f>1/2</f><v>0.5</v></c>'),
    ("text", '<c r="@" t="str"><f>A1</f><v>公式结果😀</v></c>'),
    ("true", '<c r="@" t="b"><f>TRUE()</f><v>1</v></c>'),
    ("error", '<c r="@" t="e"><f>1/0</f><v>#DIV/0!</v></c>'),
    ("empty", '<c r="@" t="str"><f>""</f><v></v></c>'),
]) + '<row r="9"><c r="A9" t="str"><f>A1</f><v>公式文件名</v></c><c r="B9" t="inlineStr"><is><t>plain</t></is>'
     '</c></row>'))

# Dates counted from 1904; cells without references follow each other; an escaped control
# character and an escaped underscore.
write_zip("dates-1904.xlsx", xlsx_parts(
    '<row><c t="inlineStr"><is><t>单项文本</t></is></c></row><row r="3"><c s="1"><v>%d</v></c>'
    '<c t="inlineStr"><is><t>a_x000D_b_x005F_x0041_</t></is></c><c t="d"><v>2024-03-05T14:07:09</v></c></row>'
    % (SERIAL_DAY - 1462), styles=DATE_STYLES, date1904=True))

# Damaged and hostile .xlsx files.
write_zip("missing-shared-strings.xlsx", xlsx_parts('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'))
no_strings_part = xlsx_parts('<row r="1"><c r="A1" t="s"><v>0</v></c></row>', shared=[])
del no_strings_part["xl/sharedStrings.xml"]
write_zip("missing-shared-strings-part.xlsx", no_strings_part)
no_sheet = xlsx_parts("")
del no_sheet["xl/worksheets/sheet1.xml"]
write_zip("missing-sheet.xlsx", no_sheet)
write_zip("shared-string-out-of-range.xlsx", xlsx_parts('<row r="1"><c r="A1" t="s"><v>5</v></c></row>',
                                                        shared=["<si><t>0</t></si>"]))
write_zip("dtd.xlsx", xlsx_parts('<row r="1"><c r="A1" t="inlineStr"><is><t>&x;</t></is></c></row>',
                                 sheet_head='<!DOCTYPE worksheet [<!ENTITY x SYSTEM "file:///etc/passwd">]>'))
write_zip("bad-xml.xlsx", xlsx_parts('<row r="1"><c r="A1"><v>1</v></row>'))
# 20 MB of blanks inflate from a few kilobytes: far past the ratio of any real sheet.
bomb = xlsx_parts(" " * (20 << 20))
write_zip("bomb.xlsx", bomb)
# Rows up to the last row a sheet can have, each with a number.
write_zip("all-rows.xlsx", xlsx_parts("".join('<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (n, n, n)
                                              for n in range(1, 1048577))))


def with_claimed_size(name, part, size):
    """The archive with `part`'s uncompressed size in both headers set to `size`."""
    data = bytearray(open(path(name), "rb").read())
    encoded = part.encode()
    for signature, size_at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        at = 0
        while True:
            at = data.find(signature, at)
            if at < 0:
                break
            name_at = at + (30 if signature == b"PK\x03\x04" else 46)
            if data[name_at:name_at + len(encoded)] == encoded:
                struct.pack_into("<I", data, at + size_at, size)
            at += 4
    return bytes(data)


write_zip("wrong-size.xlsx", xlsx_parts("".join('<row r="%d"><c r="A%d"><v>%d</v></c></row>' % (n, n, n)
                                                for n in range(1, 2000))))
claimed = with_claimed_size("wrong-size.xlsx", "xl/worksheets/sheet1.xml", 1000)
with open(path("wrong-size.xlsx"), "wb") as out:
    out.write(claimed)
with open(path("phone.xlsx"), "rb") as whole, open(path("truncated.xlsx"), "wb") as out:
    data = whole.read()
    out.write(data[: len(data) // 2])
write_zip("other-zip.xlsx", {"readme.txt": "只是一个压缩包"})

# .ods files: typed values whose shown text differs, text made of spans, spaces and breaks.
ODS_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def ods_parts(rows, head=""):
    return {
        "mimetype": "application/vnd.oasis.opendocument.spreadsheet",
        "META-INF/manifest.xml": '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:'
                                 'manifest:1.0"/>',
        "content.xml": '<?xml version="1.0" encoding="UTF-8"?>%s<office:document-content %s><office:body>'
                       '<office:spreadsheet><table:table table:name="一"><table:table-column '
                       'table:number-columns-repeated="2"/>%s</table:table><table:table table:name="二">'
                       '<table:table-row><table:table-cell office:value-type="string"><text:p>never</text:p>'
                       '</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>'
                       '</office:document-content>' % (head, ODS_NS, rows),
    }


def ods_label_rows(values):
    def text(value):
        return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % value
    rows = ["<table:table-row>%s<table:table-cell table:number-columns-repeated=\"1000\"/></table:table-row>"
            % text("单项文本"), '<table:table-row table:number-rows-repeated="1"/>']
    for label, cell in values:
        rows.append("<table:table-row>%s%s</table:table-row>" % (text(xml_text(label)), cell))
    return "".join(rows)


def ods_cell(attributes, shown):
    return '<table:table-cell %s><text:p>%s</text:p></table:table-cell>' % (attributes, shown)


write_zip("cells.ods", ods_parts(ods_label_rows([
    ("whole", ods_cell('office:value-type="float" office:value="13800138000"', "1.38E+10")),
    ("one", ods_cell('office:value-type="float" office:value="1"', "1")),
    ("one-float", ods_cell('office:value-type="float" office:value="1.0"', "1.00")),
    ("tenth", ods_cell('office:value-type="percentage" office:value="0.1"', "10%")),
    ("negative", ods_cell('office:value-type="currency" office:currency="CNY" office:value="-3.25"', "-¥3.25")),
    ("big", ods_cell('office:value-type="float" office:value="1E+20"', "1E+20")),
    ("twelve-digits", ods_cell('office:value-type="float" office:value="123456789012"', "1.23457E+11")),
    ("small", ods_cell('office:value-type="float" office:value="0.0001"', "0.0001")),
    ("text-digits", ods_cell('office:value-type="string"', "007")),
    ("date", ods_cell('office:value-type="date" office:date-value="2024-03-05"', "03/05/24")),
    ("datetime", ods_cell('office:value-type="date" office:date-value="2024-03-05T14:07:09"', "03/05/24 14:07")),
    ("time", ods_cell('office:value-type="time" office:time-value="PT14H07M09S"', "02:07:09 PM")),
    ("emoji", ods_cell('office:value-type="string"', '<text:span>😀</text:span>;:<text:span>,\\"</text:span>'
                       '<office:annotation><text:p>批注</text:p></office:annotation>')),
    ("empty", '<table:table-cell table:number-columns-repeated="16000"/>'),
]) + '<table:table-row><table:table-cell office:value-type="string"><text:p>lines</text:p></table:table-cell>'
     '<table:table-cell office:value-type="string"><text:p>a<text:s text:c="3"/>b<text:tab/>c<text:line-break/>d'
     '</text:p><text:p>second</text:p></table:table-cell><table:covered-table-cell/><table:table-cell '
     'table:number-columns-repeated="2" office:value-type="boolean" office:boolean-value="true"><text:p>TRUE'
     '</text:p></table:table-cell></table:table-row>'))

write_zip("formulas.ods", ods_parts(ods_label_rows([
    ("number", ods_cell('table:formula="of:=[.A1]" office:value-type="float" office:value="13800138000"',
                        "13800138000")),
    ("fraction", ods_cell('table:formula="of:=1/2" office:value-type="float" office:value="0.5"', "0.5")),
    # A text result without its paragraph, as some programs write it.
    ("text", '<table:table-cell table:formula="of:=[.A1]" office:value-type="string" '
             'office:string-value="公式结果😀"/>'),
    ("true", ods_cell('table:formula="of:=TRUE()" office:value-type="boolean" office:boolean-value="true"',
                      "TRUE")),
    ("error", ods_cell('table:formula="of:=1/0" office:value-type="string" office:string-value=""', "#DIV/0!")),
    ("empty", '<table:table-cell table:formula="of:=&quot;&quot;" office:value-type="string" '
              'office:string-value=""/>'),
]) + '<table:table-row>%s%s</table:table-row>' % (
    ods_cell('table:formula="of:=[.A1]" office:value-type="string"', "公式文件名"),
    ods_cell('office:value-type="string"', "plain"))))

write_zip("dtd.ods", ods_parts("", head='<!DOCTYPE office:document-content [<!ENTITY x "x">]>'), stored=["mimetype"])
no_content = ods_parts("")
del no_content["content.xml"]
write_zip("missing-content.ods", no_content)
write_zip("no-table.ods", {"mimetype": "application/vnd.oasis.opendocument.spreadsheet",
                           "content.xml": '<office:document-content %s><office:body><office:spreadsheet/>'
                                          '</office:body></office:document-content>' % ODS_NS})
write_zip("all-rows.ods", ods_parts('<table:table-row table:number-rows-repeated="1048576"><table:table-cell '
                                    'office:value-type="float" office:value="1"><text:p>1</text:p>'
                                    '</table:table-cell></table:table-row>'))
with open(path("not-a-workbook.xlsx"), "wb") as out:
    out.write("这不是工作簿。\r\n".encode("utf-8"))

# Rows and cells out of order, one place written twice (the last value counts) and a cell
# past the last column a sheet has.
write_zip("unordered.xlsx", xlsx_parts(
    '<row r="3"><c r="B3" t="inlineStr"><is><t>b3</t></is></c><c r="A3" t="inlineStr"><is><t>a3</t></is></c>'
    '<c r="XFE3" t="inlineStr"><is><t>beyond</t></is></c></row>'
    '<row r="1"><c r="A1" t="inlineStr"><is><t>first</t></is></c><c r="A1" t="inlineStr"><is><t>单项文本</t></is>'
    '</c></row>'))
