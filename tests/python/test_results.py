"""Results of ruvola.run and ruvola.read_results against quarnet_export of the
same project: the same items, dates and values, section by section."""

import os
import time

import numpy as np
import pandas as pd
import pytest

import ruvola
from conftest import exported, run_telmora

DEPLETION = "Depletions/Accretions (ac-ft)"
DIVERSION = "Diversions/Recharge (ac-ft)"

# A daily project over calendar years, and a monthly one over irrigation years
# with forecast years, output columns and a recharge site; the daily one again
# over USGS years, with a site without a name, which the tables leave out
# (and out of "Total of Selection"); and a monthly one with a streambed and
# an aquitard site.
EXAMPLES = ["daily_wells", "irrigation_monthly", "daily_wells usgs nameless", "streambed_wells"]


def prepared(example, name):
    project_file = example(name.split()[0])
    if "usgs" in name:
        text = project_file.read_text()
        assert "view year mode=0\n" in text
        project_file.write_text(text.replace("view year mode=0\n", "view year mode=2\n"))
    if "nameless" in name:
        project = ruvola.read_project(project_file)
        project.sites[1].name = ""
        project.write(project_file)
    return project_file


# Months a year type's year opens with before January.
OPENING_MONTHS = {"Calendar": 0, "Irrigation": 2, "USGS": 3}


def export_date(date, daily, year_type):
    """numpy datetime64[D] as the export writes it: M/D/Y with the calendar
    year, or M/Y with the year type's label (11/2006 opens irrigation year
    2006)."""
    year, month, day = (int(part) for part in str(date).split("-"))
    if daily:
        return f"{month}/{day}/{year}"
    label = year + 1 if month > 12 - OPENING_MONTHS[year_type] else year
    return f"{month}/{label}"


def assert_matches_export(results, table, year_type):
    for section, series_of in ((DEPLETION, results.depletion), (DIVERSION, results.diversion)):
        written = table[section]
        ours = []
        for position, name in enumerate(results.items()):
            try:
                ours.append((name, series_of(position)))
            except ValueError:  # an item the section does not show
                pass
        assert len(ours) == len(written), section
        dates = [export_date(d, results.daily, year_type) for d in results.dates]
        for (name, values), (label, export_dates, export_values) in zip(ours, written):
            assert label.startswith(name.replace(" Summary", "")) or label.endswith("(ac-ft)")
            assert dates == export_dates, label
            # The export writes six significant digits.
            np.testing.assert_allclose(values, export_values, rtol=6e-6, atol=0,
                                       err_msg=f"{section}: {label}")


@pytest.mark.parametrize("name", EXAMPLES)
def test_run_in_memory_equals_the_export_of_run_telmora(example, name):
    project_file = prepared(example, name)
    project = ruvola.read_project(project_file)
    results = ruvola.run(project)
    run_telmora(project_file)
    assert_matches_export(results, exported(project_file), project.year_type)

    # Reading the runner's output back gives the very same numbers.
    again = ruvola.read_results(project_file)
    assert again.items() == results.items()
    np.testing.assert_array_equal(again.dates, results.dates)
    for kind in ("depletion", "diversion"):
        np.testing.assert_array_equal(again.to_pandas(kind), results.to_pandas(kind))


def test_results_older_than_the_project_come_with_a_warning(example):
    project_file = example("daily_wells")
    run_telmora(project_file)
    os.utime(project_file, (time.time() + 60, time.time() + 60))
    with pytest.warns(ruvola.Warning, match="changed after its model output was written"):
        ruvola.read_results(project_file)


def test_results_shape_and_pandas(example):
    results = ruvola.run(ruvola.read_project(example("daily_wells")), threads=1)
    assert results.daily
    dates = results.dates
    assert dates.dtype == np.dtype("datetime64[D]")
    assert str(dates[0]) == "2011-01-01" and str(dates[-1]) == "2020-12-31"
    assert np.all(np.diff(dates) == np.timedelta64(1, "D"))
    well = results.depletion("Cottonwood Well A")
    assert well.dtype == np.float64 and well.shape == dates.shape
    assert np.all(well <= 0) and well.min() < 0  # a well takes from the stream
    # Net impact is the depletion of every site together.
    sites = sum(results.depletion(k) for k in range(4))
    np.testing.assert_allclose(results.depletion("Net Impact on Stream"), sites,
                               rtol=1e-5, atol=1e-9)

    frame = results.to_pandas()
    assert isinstance(frame.index, pd.DatetimeIndex)
    assert list(frame.columns) == results.items()
    np.testing.assert_array_equal(frame["Cottonwood Well A"].to_numpy(), well)
    # "Net Impact on Stream" has no diversion column.
    assert "Net Impact on Stream" not in results.to_pandas("diversion").columns


def test_same_project_runs_the_same_with_any_number_of_threads(example):
    project = ruvola.read_project(example("irrigation_monthly"))
    one, many = ruvola.run(project, threads=1), ruvola.run(project, threads=3)
    for position in range(len(one.items())):
        np.testing.assert_array_equal(one.depletion(position), many.depletion(position))
    # The run works on a copy: the project can be run again unchanged.
    assert len(project.sites) == len(ruvola.read_project(example("irrigation_monthly")).sites)
