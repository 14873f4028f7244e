#!/usr/bin/python3
"""Writes the built-in print style templates (".fr3" report files) of the add box.

    /usr/bin/python3 data/styles/make_styles.py OUTPUT_FOLDER

Every template has one page "Page1" with its objects placed directly on it; the sheet
preview moves them into the band it repeats once per record. The code goes into pictures
whose Description is "二维码"; a memo whose Description names a record field shows that
field. The row styles lay one code per row down an A4 page; the label styles lay three
labels across (63.5 mm x 38.1 mm, seven rows) by the page's columns. The output is the same
byte for byte every time, so the generated files can be compared with the committed ones.
"""

import os
import struct
import sys
import zlib
from xml.sax.saxutils import quoteattr

PX_PER_MM = 96 / 25.4
SILVER = 12632256
BLACK = 0
FONT = "宋体"


def px(mm):
    """A length in millimetres as the file's pixel text (96 dpi, decimal point)."""
    text = "%.5f" % (mm * PX_PER_MM)
    return text.rstrip("0").rstrip(".")


def number(value):
    text = "%.4f" % value
    return text.rstrip("0").rstrip(".")


def png(width, height, rows):
    """A greyscale PNG from rows of 0..255 values."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def sample_code():
    """The picture a code place shows in the style itself: grey modules laid out like a code
    (finder and timing patterns, a fixed scatter between them), so that the place is seen in the
    bare style; the sheet puts each record's own code there. Stored as a Delphi PNG graphic."""
    size, quiet = 25, 4
    dark = [[False] * size for _ in range(size)]
    for top, left in ((0, 0), (0, size - 7), (size - 7, 0)):
        for y in range(7):
            for x in range(7):
                ring = max(abs(y - 3), abs(x - 3))
                dark[top + y][left + x] = ring != 2
    seed = 20260312
    for y in range(size):
        for x in range(size):
            in_finder = (y < 8 and (x < 8 or x >= size - 8)) or (y >= size - 8 and x < 8)
            if in_finder:
                continue
            if y == 6 or x == 6:
                dark[y][x] = (x + y) % 2 == 0
                continue
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            dark[y][x] = (seed >> 16) % 2 == 1
    side = size + 2 * quiet
    rows = [[255] * side for _ in range(side)]
    for y in range(size):
        for x in range(size):
            if dark[y][x]:
                rows[y + quiet][x + quiet] = 128
    name = b"TPNGObject"
    return (bytes([len(name)]) + name + png(side, side, rows)).hex().upper()


SAMPLE_CODE = sample_code()


def attrs(pairs):
    out = []
    for key, value in pairs:
        text = quoteattr(str(value))
        # Line breaks as character references, as the report files have them.
        out.append("%s=%s" % (key, text.replace("\n", "&#10;").replace("\r", "&#13;")))
    return " ".join(out)


class Page:
    def __init__(self):
        self.objects = []
        self.counter = {"Memo": 0, "Picture": 0}

    def name(self, kind):
        self.counter[kind] += 1
        return "%s%d" % (kind, self.counter[kind])

    def memo(self, left, top, width, height, text="", description=None, size=-13, bold=False,
             frame=0, frame_color=BLACK, halign="haLeft", valign="vaCenter", wrap=False):
        pairs = [("Name", self.name("Memo")), ("Left", px(left)), ("Top", px(top)),
                 ("Width", px(width)), ("Height", px(height))]
        if description:
            pairs.append(("Description", description))
        pairs += [("Font.Charset", 134), ("Font.Color", BLACK), ("Font.Height", size),
                  ("Font.Name", FONT), ("Font.Style", 1 if bold else 0)]
        if frame:
            pairs += [("Frame.Color", frame_color), ("Frame.Typ", frame)]
        pairs += [("HAlign", halign), ("ParentFont", "False"), ("VAlign", valign),
                  ("WordWrap", "True" if wrap else "False"), ("Text", text)]
        self.objects.append(("TfrxMemoView", pairs))

    def code(self, left, top, size):
        pairs = [("Name", self.name("Picture")), ("Left", px(left)), ("Top", px(top)),
                 ("Width", px(size)), ("Height", px(size)), ("Description", "二维码"),
                 ("Center", "True"), ("KeepAspectRatio", "True"), ("Stretched", "True"),
                 ("HightQuality", "False"), ("Transparent", "False"), ("TransparentColor", 16777215),
                 ("Picture.PropData", SAMPLE_CODE)]
        self.objects.append(("TfrxPictureView", pairs))


def report(page, margins, columns=None):
    left, top, right, bottom = margins
    page_pairs = [("Name", "Page1"), ("PaperWidth", 210), ("PaperHeight", 297), ("PaperSize", 9),
                  ("LeftMargin", number(left)), ("RightMargin", number(right)),
                  ("TopMargin", number(top)), ("BottomMargin", number(bottom))]
    if columns:
        count, width = columns
        positions = "\r\n".join(number(width * i) for i in range(count))
        page_pairs += [("Columns", count), ("ColumnWidth", number(width)), ("ColumnPositions.Text", positions)]
    page_pairs += [("HGuides.Text", ""), ("VGuides.Text", "")]
    report_pairs = [("Version", "4.5"), ("DotMatrixReport", "False"), ("IniFile", "\\Software\\Fast Reports"),
                    ("PreviewOptions.Buttons", 4095), ("PreviewOptions.Zoom", 1),
                    ("PrintOptions.Printer", "Default"), ("PrintOptions.PrintOnSheet", 0),
                    ("ReportOptions.CreateDate", "46000"), ("ReportOptions.Description.Text", ""),
                    ("ReportOptions.LastChange", "46000"), ("ScriptLanguage", "PascalScript"),
                    ("ScriptText.Text", "begin\r\n\r\nend.")]
    lines = ['<?xml version="1.0" encoding="utf-8" standalone="no"?>',
             "<TfrxReport %s>" % attrs(report_pairs),
             '  <TfrxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000"/>',
             "  <TfrxReportPage %s>" % attrs(page_pairs)]
    for kind, pairs in page.objects:
        lines.append("    <%s %s/>" % (kind, attrs(pairs)))
    lines += ["  </TfrxReportPage>", "</TfrxReport>", ""]
    return "\r\n".join(lines).encode("utf-8")


# Row styles: A4, margins 10 mm, one block 190 mm wide per record with a 4 mm gap below.
ROW_WIDTH = 190
ROW_GAP = 4
FIELD_HEIGHT = 6.5
LABEL_WIDTH = 24


def row_style(title, fields, code_size=39, field_columns=1, wrap_last=False, label_width=LABEL_WIDTH, value_size=-13):
    """One framed block: the code on the left, a title and the fields (label, value) right."""
    page = Page()
    rows_per_column = -(-len(fields) // field_columns)
    height = max(code_size + 6, 12 + rows_per_column * FIELD_HEIGHT + (12 if wrap_last else 0) + 3)
    # The spacer sets the distance to the next record; the frame outlines the block.
    page.memo(0, 0, ROW_WIDTH, height + ROW_GAP)
    page.memo(0, 0, ROW_WIDTH, height, frame=15, frame_color=SILVER)
    page.code(3, (height - code_size) / 2, code_size)
    x0 = code_size + 9
    page.memo(x0, 2, ROW_WIDTH - x0 - 3, 8, title, size=-16, bold=True)
    column_width = (ROW_WIDTH - x0 - 3) / field_columns
    for index, (label, description) in enumerate(fields):
        column, row = divmod(index, rows_per_column)
        x = x0 + column * column_width
        y = 12 + row * FIELD_HEIGHT
        last = wrap_last and index == len(fields) - 1
        value_height = FIELD_HEIGHT + (12 if last else 0)
        page.memo(x, y, label_width, FIELD_HEIGHT, label + "：", valign="vaTop" if last else "vaCenter")
        page.memo(x + label_width, y, column_width - label_width - 1, value_height, description,
                  description=description, size=value_size, wrap=last, valign="vaTop" if last else "vaCenter")
    return report(page, (10, 10, 10, 10))


# Label styles: 63.5 mm x 38.1 mm labels, three across and seven down on A4.
LABEL_W, LABEL_H, LABEL_PITCH = 63.5, 38.1, 66.0


def label_style(caption, description):
    page = Page()
    # An empty memo the size of a label keeps every label on its place of the sheet.
    page.memo(0, 0, LABEL_W, LABEL_H)
    page.code(2, 4.05, 30)
    page.memo(34, 4.05, 27.5, 6, caption, size=-12, bold=True)
    page.memo(34, 10.05, 27.5, 24, description, description=description, size=-12, wrap=True, valign="vaTop")
    return report(page, (7.25, 15.15, 7.25, 15.15), columns=(3, LABEL_PITCH))


# Business cards: 90 mm x 54 mm, two across and five down on A4, cut along their thin frames.
CARD_W, CARD_H, CARD_PAD, CARD_CODE = 90.0, 54.0, 4.0, 26.0
CARD_ROW = 3.6


def card_style(column_rows, code_rows):
    """The name, position and company large on the left and the code top right; the other
    fields as small labelled rows below them (column_rows) and under the code (code_rows).
    A row given as (label, description, 2) takes two lines and wraps."""
    page = Page()
    page.memo(0, 0, CARD_W, CARD_H, frame=15, frame_color=SILVER)
    left_w = CARD_W - 2 * CARD_PAD - CARD_CODE - 2
    code_x = CARD_W - CARD_PAD - CARD_CODE
    page.code(code_x, CARD_PAD, CARD_CODE)
    page.memo(CARD_PAD, CARD_PAD, left_w, 7.5, "姓名", description="姓名", size=-17, bold=True)
    page.memo(CARD_PAD, CARD_PAD + 7.5, left_w, 4.5, "职位", description="职位", size=-11)
    page.memo(CARD_PAD, CARD_PAD + 12, left_w, 8, "公司", description="公司", size=-11, wrap=True,
              valign="vaTop")

    def rows(x, y, width, label_width, entries, size=-9):
        for entry in entries:
            label, description = entry[0], entry[1]
            lines = entry[2] if len(entry) > 2 else 1
            height = CARD_ROW * lines
            page.memo(x, y, label_width, CARD_ROW, label + "：", size=size, valign="vaTop")
            page.memo(x + label_width, y, width - label_width, height, description, description=description,
                      size=size, wrap=lines > 1, valign="vaTop")
            y += height

    rows(CARD_PAD, CARD_PAD + 21, left_w, 13.5, column_rows)
    # The narrow rows under the code in a smaller size.
    rows(code_x, CARD_PAD + CARD_CODE + 1.5, CARD_CODE, 12, code_rows, size=-8)
    margin_x = (210 - 2 * CARD_W) / 2
    return report(page, (margin_x, 13, margin_x, 13), columns=(2, CARD_W))


STYLES = {
    "文本样式": lambda: row_style("文本", [("文本", "文本")], wrap_last=True),
    "MECARD格式名片样式": lambda: row_style("名片", [
        ("姓名", "姓名"), ("公司", "公司"), ("职位", "职位"), ("电话", "电话"),
        ("QQ", "QQ"), ("邮箱", "邮箱"), ("地址", "地址"), ("个人主页", "个人主页")], code_size=50),
    "VCARD格式名片样式": lambda: row_style("名片", [
        ("姓名", "姓名"), ("昵称", "昵称"), ("公司", "公司"), ("职位", "职位"), ("工作电话", "工作电话"),
        ("家庭电话", "家庭电话"), ("手机", "手机"), ("工作传真", "工作传真"), ("家庭传真", "家庭传真"),
        ("单位地址", "单位地址"), ("家庭地址", "家庭地址"), ("QQ", "QQ"), ("邮箱", "邮箱"),
        ("个人主页", "个人主页")], code_size=50, field_columns=2, label_width=19, value_size=-12),
    "电话样式": lambda: row_style("电话", [("电话", "电话")]),
    "网址样式": lambda: row_style("网址", [("网址", "网址")]),
    "邮箱样式": lambda: row_style("邮箱", [("邮箱", "邮箱")]),
    "短信样式": lambda: row_style("短信", [("手机号码", "手机号码"), ("信息", "信息")], wrap_last=True),
    "WIFI样式": lambda: row_style("无线网络", [("网络名称", "账号"), ("密码", "密码"), ("加密类型", "加密类型")]),
    "文本标签样式（A4每行三个）": lambda: label_style("文本", "文本"),
    "电话标签样式（A4每行三个）": lambda: label_style("电话", "电话"),
    "网址标签样式（A4每行三个）": lambda: label_style("网址", "网址"),
    "MECARD名片卡片样式（A4每页十张）": lambda: card_style(
        [("电话", "电话"), ("邮箱", "邮箱"), ("地址", "地址", 2), ("个人主页", "个人主页", 2)],
        [("QQ", "QQ")]),
    "VCARD名片卡片样式（A4每页十张）": lambda: card_style(
        [("手机", "手机"), ("工作电话", "工作电话"), ("家庭电话", "家庭电话"), ("邮箱", "邮箱"),
         ("单位地址", "单位地址"), ("家庭地址", "家庭地址"), ("个人主页", "个人主页")],
        [("昵称", "昵称"), ("QQ", "QQ"), ("工作传真", "工作传真"), ("家庭传真", "家庭传真")]),
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_styles.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, build in STYLES.items():
        with open(os.path.join(folder, name + ".fr3"), "wb") as out:
            out.write(build())


if __name__ == "__main__":
    main()
