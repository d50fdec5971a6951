#!/usr/bin/env python3
"""Prints the first sheet of an .xlsx workbook as JSON, read by openpyxl (an independent
reader): {"cells": [[row, column, value, data_type, number_format], ...] (1-based, only
cells with a value), "widths": {"A": width, ...}}. Tests compare it with what they wrote."""
import json
import sys

import openpyxl

ws = openpyxl.load_workbook(sys.argv[1]).active
cells = []
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            cells.append([c.row, c.column, c.value, c.data_type, c.number_format])
widths = {k: d.width for k, d in ws.column_dimensions.items()}
json.dump({"cells": cells, "widths": widths}, sys.stdout, ensure_ascii=False, default=str)
