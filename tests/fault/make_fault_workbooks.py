#!/usr/bin/python3
"""Writes the two workbooks the fault tests import over each other: a 单项文本 list and a
电话 list of the same length whose file names tell the lists apart ("t…" and "p…").

    /usr/bin/python3 tests/fault/make_fault_workbooks.py OUTPUT_FOLDER ROWS
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
import workbooks  # noqa: E402


def main(folder, rows):
    os.makedirs(folder, exist_ok=True)
    workbooks.write_workbook(os.path.join(folder, "text.xls"), "单项文本", ["文件名", "文本"],
                             [["t%d" % n, "文本第%d行" % n] for n in range(rows)])
    workbooks.write_workbook(os.path.join(folder, "phone.xls"), "电话", ["文件名", "电话"],
                             [["p%d" % n, "1380000%04d" % n] for n in range(rows)])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_fault_workbooks.py OUTPUT_FOLDER ROWS")
    main(sys.argv[1], int(sys.argv[2]))
