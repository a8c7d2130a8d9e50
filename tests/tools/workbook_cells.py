#!/usr/bin/env python3
"""Prints the first worksheet of an .xlsx workbook as tab-separated text,
read with openpyxl: numbers in their shortest form, empty cells empty. Used
to check the sample workbook with a reader that is not ours.

    workbook_cells.py WORKBOOK [--layout]

--layout prints instead: whether the header row is bold and frozen, and
which columns hold numbers.
"""
import sys

import openpyxl


def text(v):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "TRUE" if v else "FALSE"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return str(int(v)) if v.is_integer() else repr(v)
    return str(v)


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    ws = wb.worksheets[0]
    if len(sys.argv) > 2 and sys.argv[2] == "--layout":
        header = next(ws.iter_rows(min_row=1, max_row=1))
        print("frozen", ws.freeze_panes)
        print("bold", all(c.font.b for c in header))
        numeric = sorted({(c.column, c.column_letter) for row in ws.iter_rows(min_row=2)
                          for c in row if isinstance(c.value, (int, float))})
        print("numeric", " ".join(letter for _, letter in numeric))
        narrow = [c.column_letter for c in header
                  if (ws.column_dimensions[c.column_letter].width or 0) < len(str(c.value))]
        print("narrow", " ".join(narrow))
        return
    width = ws.max_column
    for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=width, values_only=True):
        print("\t".join(text(v) for v in row))


main()
