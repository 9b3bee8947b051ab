"""Projects from Python: their sites as the wells table shows them, and a
save that the reader and the run take back unchanged."""

import ruvola

import numpy as np


def test_sites_carry_the_tables_words_and_parameters(example):
    project = ruvola.read_project(example("daily_wells"))
    assert (project.mode, project.time_units, project.year_type) == ("Modified", "Days",
                                                                      "Calendar")
    assert (project.run_start_year, project.run_end_year) == (2011, 2020)
    rows = [(s.name, s.type, s.boundary_condition) for s in project.sites]
    assert rows == [
        ("Cottonwood Well A", "Irrigation", "Infinite Aquifer"),
        ("Cottonwood Well B", "Irrigation", "Alluvial Aquifer"),
        ("Gravel Pit Well", "Irrigation", "Effective SDF"),
        ("Bluff Recharge Pond", "Recharge", "URF"),
    ]
    well = project.sites[1]
    assert (well.transmissivity, well.specific_yield, well.distance_to_stream) == (90000, 0.22,
                                                                                   1500)
    assert well.distance_to_parallel_boundary > well.distance_to_stream


def test_a_saved_project_reads_and_runs_the_same(example):
    original = example("irrigation_monthly")
    project = ruvola.read_project(original)
    copy = original.parent / "copy" / "saved.dsi"
    copy.parent.mkdir()
    project.write(copy)
    assert (copy.parent / "saved.dsu").exists()  # the unit response file beside it
    again = ruvola.read_project(copy)
    assert [vars_of(s) for s in again.sites] == [vars_of(s) for s in project.sites]
    before, after = ruvola.run(project), ruvola.run(again)
    np.testing.assert_array_equal(after.to_pandas(), before.to_pandas())


def vars_of(site):
    return {name: getattr(site, name) for name in dir(site) if not name.startswith("_")}
