#!/usr/bin/python3
"""quarnet_export --format netcdf, opened by xarray: every value against the
text export of the same selection (the database single-column layout at full
precision, one value a line), the time axis and its bounds, the item names
--list prints, the sites' parameters, the attributes and the storage."""

import math
import sys

sys.dont_write_bytecode = True
from export_fixture import Fixture, close, require  # noqa: E402

require("xarray", "netCDF4", "numpy")
import numpy as np  # noqa: E402
import xarray as xr  # noqa: E402

# (project, the selection's options)
CASES = [
    ("daily_wells", []),  # daily, every item and year
    ("daily_wells", ["--monthly", "--items", "1,3,5-9", "--years", "2012,2015-2016",
                     "--depletions-positive"]),
    ("irrigation_monthly", ["--items", "2,5,7-12"]),  # irrigation years, two column totals
]
# The year a month's text carries: the year label (an Irrigation year starts
# in November, a USGS year in October of the calendar year before).
FIRST_MONTH = {"Calendar": 13, "Irrigation": 11, "USGS": 10}


def text_rows(fx, project, words):
    """(date, value or None) of the text export, per section and item."""
    text = fx.export(project, ["--layout", "database-single-column", "--decimals", "-1", *words])
    rows = []
    for line in text.split("\r\n"):
        if not line:
            continue
        cells = line.split("\t")
        if cells[0] == "Parameter":  # the header
            continue
        rows.append((cells[2], None if cells[3] == "---" else float(cells[3])))
    return rows


def date_text(stamp, daily, year_type):
    day = stamp.astype("datetime64[D]").item()
    if daily:
        return f"{day.month}/{day.day}/{day.year}"
    label = day.year + (1 if day.month >= FIRST_MONTH[year_type] else 0)
    return f"{day.month}/{label}"


def check_case(fx, name, words):
    project = fx.project(name)
    target = fx.path("results.nc")
    fx.export(project, ["--format", "netcdf", "-o", target, *words])
    where = f"{name} {' '.join(words)}"
    with xr.open_dataset(target) as ds:
        year_type = ds.attrs["year_type"]
        daily = ds.time.attrs.get("long_name") == "day"
        fx.check(ds.attrs["Conventions"] == "CF-1.8", f"{where}: Conventions")
        fx.check(ds.attrs["title"] == name + ".dsi", f"{where}: title {ds.attrs['title']}")
        fx.check("run_time" in ds.attrs, f"{where}: no run_time")
        encoding = ds.time.encoding
        fx.check(encoding["units"].startswith("days since ") and
                 encoding["calendar"] == "standard", f"{where}: time encoding {encoding}")
        # Each step's bounds are its first day and the next step's.
        bounds = ds.time_bnds.values
        fx.check((bounds[:, 0] == ds.time.values).all(), f"{where}: bounds start the steps")
        step = np.timedelta64(1, "D")
        lengths = (bounds[:, 1] - bounds[:, 0]) / step
        fx.check(set(lengths) <= ({1} if daily else {28, 29, 30, 31}),
                 f"{where}: step lengths {set(lengths)}")

        # The names --list prints, of the items chosen.
        names = fx.item_names(project)
        chosen = list(ds.item_name.values)
        fx.check(all(n in names for n in chosen) and
                 sorted(chosen, key=names.index) == chosen, f"{where}: item names {chosen}")

        # Every value, in the text export's order: section by section, item
        # by item, step by step (Net Impact on Stream has no first section).
        rows = iter(text_rows(fx, project, words))
        compared = 0
        for section in ("diversion_recharge", "depletion_accretion"):
            values = ds[section].values
            fx.check(ds[section].attrs["units"] == "acre ft", f"{where}: {section} units")
            storage = ds[section].encoding
            fx.check(storage.get("zlib") and storage.get("shuffle") and
                     tuple(storage["chunksizes"]) == (1, ds.sizes["time"]),
                     f"{where}: {section} storage {storage}")
            for k, item in enumerate(chosen):
                if section == "diversion_recharge" and item == "Net Impact on Stream":
                    fx.check(np.isnan(values[k]).all(), f"{where}: Net Impact has no diversions")
                    continue
                for t, stamp in enumerate(ds.time.values):
                    date, value = next(rows)
                    expected_date = date_text(stamp, daily, year_type)
                    if not fx.check(date == expected_date,
                                    f"{where}: {item} {section} step {t}: {date} != {expected_date}"):
                        return
                    stored = values[k, t]
                    same = math.isnan(stored) if value is None else close(stored, value)
                    if not fx.check(same, f"{where}: {item} {section} {date}: {stored} != {value}"):
                        return
                    compared += 1
        fx.check(next(rows, None) is None, f"{where}: the text export has more values")
        fx.check(compared > 0, f"{where}: nothing compared")

        # The sites' parameters; none for totals and summaries.
        for k, item in enumerate(chosen):
            site = not (item.startswith("Total of ") or item in names[-3:])
            condition = ds.boundary_condition.values[k]
            t = ds.transmissivity.values[k]
            fx.check((condition != "" and t > 0) if site else (condition == "" and math.isnan(t)),
                     f"{where}: parameters of {item}: {condition!r} {t}")
        print(f"{where}: {compared} values agree")


def main():
    with Fixture() as fx:
        for name, words in CASES:
            check_case(fx, name, words)
        return fx.finish("NetCDF exports agree with the text export")


if __name__ == "__main__":
    sys.exit(main())
