#!/usr/bin/python3
"""quarnet_export --format xlsx, opened by openpyxl: every cell of the table
sheet against the text export of the same options (numbers against the text
export at full precision, since the workbook keeps full values and shows the
decimals through the number format), in every layout; the number formats,
frozen panes and widths; the Project sheet; the charts and their series."""

import re
import sys
import zipfile

sys.dont_write_bytecode = True
from export_fixture import Fixture, close, require  # noqa: E402

require("openpyxl")
import openpyxl  # noqa: E402

# (project, options). Every layout, and each table option at least once.
CASES = [
    ("daily_wells", ["--totals"]),
    ("daily_wells", ["--layout", "month-major", "--totals", "--compact", "--years", "2012"]),
    ("daily_wells", ["--layout", "database-single-column", "--monthly", "--totals"]),
    ("irrigation_monthly", ["--layout", "single-row", "--totals"]),
    ("irrigation_monthly", ["--layout", "single-column", "--totals", "--depletions-positive"]),
    ("irrigation_monthly", ["--layout", "database", "--trim-id", "--items", "1-3,12"]),
    ("irrigation_monthly", ["--headers", "--items", "1-6", "--years", "2006-2008"]),
    ("irrigation_monthly", ["--compact", "--no-diversion-recharge", "--decimals", "0"]),
]
# Layouts whose column headings the text files leave out (the page's table,
# and so the workbook, has them).
HEADER_ONLY_IN_TABLE = {"standard", "month-major", "database"}


def layout_of(words):
    return words[words.index("--layout") + 1] if "--layout" in words else "standard"


def decimals_of(words):
    return int(words[words.index("--decimals") + 1]) if "--decimals" in words else 2


def full_precision(words):
    """The options with the decimals replaced by -1."""
    if "--decimals" in words:
        at = words.index("--decimals")
        words = words[:at] + words[at + 2:]
    return words + ["--decimals", "-1"]


def check_table(fx, where, sheet, words, text):
    lines = [line.split("\t") for line in text.split("\r\n")[:-1]]
    rows = [list(row) for row in sheet.iter_rows()]
    if layout_of(words) in HEADER_ONLY_IN_TABLE:
        rows = rows[1:]
    fx.check(len(rows) == len(lines), f"{where}: {len(rows)} rows, text has {len(lines)}")
    volume_format = "General" if decimals_of(words) < 0 else (
        "0" if decimals_of(words) == 0 else "0." + "0" * decimals_of(words))
    formats = set()
    for r, (row, cells) in enumerate(zip(rows, lines)):
        while row and row[-1].value is None:
            row.pop()
        if not fx.check(len(row) <= len(cells), f"{where} row {r}: {len(row)} cells, "
                                                  f"text has {len(cells)}"):
            return
        for c, text_cell in enumerate(cells):
            cell = row[c] if c < len(row) else None
            value = None if cell is None else cell.value
            if isinstance(value, (int, float)):
                formats.add(cell.number_format)
                same = close(value, float(text_cell))
            else:
                same = (value or "") == text_cell
            if not fx.check(same, f"{where} row {r} cell {c}: {value!r} != {text_cell!r}"):
                return
    fx.check(formats <= {"General", volume_format} and volume_format in formats,
             f"{where}: number formats {formats}, volumes should be {volume_format}")


def check_workbook(fx, name, words):
    project = fx.project(name)
    target = fx.path("table.xlsx")
    fx.export(project, ["--format", "xlsx", "-o", target, *words])
    text = fx.export(project, full_precision(words))
    where = f"{name} {' '.join(words)}"
    book = openpyxl.load_workbook(target, read_only=True)
    fx.check(book.sheetnames == ["Table", "Project", "Chart", "Chart Data"],
             f"{where}: sheets {book.sheetnames}")
    check_table(fx, where, book["Table"], words, text)
    book.close()

    # What read-only mode does not show: panes and widths.
    book = openpyxl.load_workbook(target)
    table = book["Table"]
    fx.check(table.freeze_panes == "B2", f"{where}: frozen at {table.freeze_panes}")
    widths = [table.column_dimensions[letter].width for letter in ("A", "B")]
    fx.check(all(w and w >= 6 for w in widths), f"{where}: widths {widths}")
    project_sheet = [[c for c in row] for row in book["Project"].iter_rows(values_only=True)]
    fx.check(project_sheet[0][:2] == ["Project", name + ".dsi"] and
             project_sheet[1][0] == "Model run" and project_sheet[1][1],
             f"{where}: Project sheet starts {project_sheet[:2]}")
    sites = [row[0] for row in project_sheet[6:]]
    listed = [n for n in fx.item_names(project) if not n.startswith("Total of ")][:-3]
    fx.check(all(n in sites for n in listed), f"{where}: Project sheet lists {sites}")
    book.close()
    return target


def check_charts(fx):
    """Plot's charts of a selection: one per section, the selected items'
    series (no Net Impact on Stream in the first), with the values of the
    text export at the chosen decimals."""
    project = fx.project("irrigation_monthly")
    words = ["--items", "1,2,12", "--years", "2006-2007"]
    target = check_workbook(fx, "irrigation_monthly", words)
    with zipfile.ZipFile(target) as archive:
        charts = sorted(n for n in archive.namelist() if re.match(r"xl/charts/chart\d+\.xml", n))
        series = [archive.read(n).decode().count("<c:ser>") for n in charts]
    fx.check(series == [2, 3], f"charts with {series} series")
    data = list(openpyxl.load_workbook(target, read_only=True)["Chart Data"].iter_rows(
        values_only=True))
    fx.check(len(data) == 1 + 24, f"chart data has {len(data)} rows")
    # The first site's depletions, month by month, as the text shows them.
    text = fx.export(project, ["--layout", "single-column", "--items", "1", "--years",
                               "2006-2007", "--no-diversion-recharge"]).split("\r\n")
    values = [float(line.split("\t")[1]) for line in text[3:27]]
    chart = [row[3] for row in data[1:]]
    fx.check(len(chart) == len(values) and all(close(a, b) for a, b in zip(chart, values)),
             f"the chart's series {chart} are not the table's {values}")


def main():
    with Fixture() as fx:
        for name, words in CASES:
            check_workbook(fx, name, words)
            print(f"{name} {' '.join(words)}: checked")
        check_charts(fx)
        return fx.finish("Workbooks agree with the text export")


if __name__ == "__main__":
    sys.exit(main())
