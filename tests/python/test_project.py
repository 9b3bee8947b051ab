"""Projects from Python: their sites as the wells table shows them, changes
made as the wells table makes them, and a save that the reader and the run
take back unchanged."""

import numpy as np
import pytest

import ruvola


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


def test_edits_reach_the_run_and_the_saved_file(example):
    project_file = example("daily_wells")
    project = ruvola.read_project(project_file)
    before = ruvola.run(project)
    well_a, well_b, pit, pond = project.sites

    well_a.transmissivity *= 4  # closer to the stream in effect: more depletion early
    project.remove_site(well_b)
    added = project.add_site("New Well", "by the bridge")
    added.transmissivity, added.specific_yield, added.distance_to_stream = 60000, 0.2, 800
    assert [s.name for s in project.sites] == [well_a.name, pit.name, pond.name, "New Well"]
    assert pond.name == "Bluff Recharge Pond"  # a site object keeps naming its own site
    with pytest.raises(IndexError, match="removed"):
        well_b.name

    after = ruvola.run(project)
    assert "Cottonwood Well B" not in after.items() and "New Well" in after.items()
    first_year = slice(0, 365)
    assert (after.depletion(well_a.name)[first_year].sum()
            < before.depletion(well_a.name)[first_year].sum())  # depletion is negative
    np.testing.assert_array_equal(after.depletion(pit.name), before.depletion(pit.name))

    # The saved file holds the same edits: its run gives the same numbers.
    saved = project_file.parent / "edited.dsi"
    project.write(saved)
    again = ruvola.run(ruvola.read_project(saved))
    assert again.items() == after.items()
    np.testing.assert_array_equal(again.to_pandas(), after.to_pandas())


def test_a_condition_is_taken_as_chosen_and_says_what_it_lacks(example):
    project = ruvola.read_project(example("daily_wells"))
    well = project.sites[0]
    well.distance_to_parallel_boundary = -1  # not used by the infinite aquifer: kept
    with pytest.warns(ruvola.Warning, match="Alluvial Aquifer uses values this site does not "
                                            "have yet.*boundary \\(W\\) must be greater than 0"):
        well.boundary_condition = "alluvial aquifer"
    assert well.boundary_condition == "Alluvial Aquifer"
    with pytest.raises(ruvola.Error, match="W\\) must be greater than 0"):
        ruvola.run(project)
    with pytest.raises(ValueError, match="must be greater than 0"):
        well.distance_to_parallel_boundary = -1  # now it is used
    well.distance_to_parallel_boundary = 4000
    ruvola.run(project)


def test_streambed_and_aquitard_values_are_set_as_the_wells_table_sets_them(example):
    project_file = example("streambed_wells")
    project = ruvola.read_project(project_file)
    open_channel, silted, clay = project.sites
    assert (silted.boundary_condition, silted.streambed_conductance) == ("Streambed Resistance",
                                                                         2)
    assert clay.boundary_condition == "Leaky Aquitard"
    assert (clay.aquitard_conductivity, clay.aquitard_thickness, clay.streambed_to_aquitard_bottom,
            clay.aquitard_specific_yield, clay.stream_width) == (0.2, 20, 3, 0.1, 30)
    with pytest.raises(ValueError, match=r"streambed conductance \(lambda\) must be greater"):
        silted.streambed_conductance = 0
    with pytest.raises(ValueError, match=r"aquitard specific yield \(sigma\) must be"):
        clay.aquitard_specific_yield = 1.5
    open_channel.stream_width = -1  # not read by an open stream: kept
    with pytest.warns(ruvola.Warning, match=r"streambed conductance \(lambda\)"):
        open_channel.boundary_condition = "streambed resistance"
    open_channel.streambed_conductance = 0.5
    before = ruvola.run(ruvola.read_project(project_file))
    silted.streambed_conductance = 0.5  # a tighter bed: less depletion
    after = ruvola.run(project)
    assert (np.abs(after.depletion(silted.name)).sum()
            < np.abs(before.depletion(silted.name)).sum())
    np.testing.assert_array_equal(after.depletion(clay.name), before.depletion(clay.name))

    saved = project_file.parent / "edited.dsi"
    project.write(saved)
    again = ruvola.read_project(saved)
    assert [vars_of(s) for s in again.sites] == [vars_of(s) for s in project.sites]
    np.testing.assert_array_equal(ruvola.run(again).to_pandas(), after.to_pandas())
