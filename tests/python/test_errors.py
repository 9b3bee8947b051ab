"""Bad input raises ruvola.Error, ValueError, TypeError, KeyError or IndexError
with a message that names the problem; it never crashes the interpreter."""

import math

import numpy as np
import pytest

import ruvola
from ruvola import kernels

T, S, D = 1500.0, 0.2, 600.0
RATES = np.full(20, 100.0)

CALLS = [
    # (what, call, exception, words the message holds)
    ("a missing project file", lambda f: ruvola.read_project(f.parent / "missing.dsi"),
     ruvola.Error, "no project file"),
    ("not a project file", lambda f: ruvola.read_project(f.with_suffix(".txt")), ruvola.Error,
     "must end in .dsi"),
    ("results of a project never run", lambda f: ruvola.read_results(f), ruvola.Error,
     "no model results"),
    ("a save into a missing folder",
     lambda f: ruvola.read_project(f).write(f.parent / "gone" / "x.dsi"), ruvola.Error,
     "Unable to open"),
    ("too many threads", lambda f: ruvola.run(ruvola.read_project(f), threads=-1), ValueError,
     "threads must be"),
    ("a negative T", lambda f: kernels.infinite_aquifer(1.0, -5.0, S, D), ValueError,
     "transmissivity (T) must be greater than 0, not -5"),
    ("a specific yield above 1", lambda f: kernels.no_flow(1.0, T, 1.5, D, 10.0), ValueError,
     "specific yield"),
    ("arrays of different lengths",
     lambda f: kernels.infinite_aquifer([1.0, 2.0, 3.0], T, S, [100.0, 200.0]), ValueError,
     "different lengths"),
    ("NaN in the times", lambda f: kernels.effective_sdf([1.0, math.nan], 30.0), ValueError,
     "t must be a time of 0 days or more, not nan (at index 1)"),
    ("a negative time", lambda f: kernels.infinite_aquifer(-1.0, T, S, D), ValueError,
     "t must be a time"),
    ("NaN in a distance", lambda f: kernels.infinite_aquifer(1.0, T, S, math.nan), ValueError,
     "distance"),
    ("text for a time", lambda f: kernels.infinite_aquifer("soon", T, S, D), TypeError, "t"),
    ("the well beyond the alluvial boundary",
     lambda f: kernels.alluvial_aquifer(1.0, T, S, 900.0, 500.0), ValueError,
     "less than the distance from the well"),
    ("a streambed that passes nothing",
     lambda f: kernels.streambed_resistance([1.0, 2.0], T, S, D, [0.8, 0.0]), ValueError,
     "streambed conductance (lambda) must be greater than 0, not 0 (at index 1)"),
    ("an aquitard's specific yield above 1",
     lambda f: kernels.leaky_aquitard(1.0, T, S, D, 0.05, 15.0, 2.0, 1.5, 32.0), ValueError,
     "aquitard specific yield (sigma)"),
    ("aquitard arrays of different lengths",
     lambda f: kernels.leaky_aquitard([1.0, 2.0], T, S, D, [0.05, 0.1, 0.2], 15.0, 2.0, 0.1,
                                      32.0), ValueError, "kprime (3,)"),
    ("NaN in the rates", lambda f: ruvola.depletion([1.0, math.nan], T, S, D), ValueError,
     "index 1 holds nan"),
    ("rates as a table", lambda f: ruvola.depletion(np.ones((2, 3)), T, S, D), TypeError,
     "one-dimensional"),
    ("an unknown condition",
     lambda f: ruvola.depletion(RATES, T, S, D, condition="lake"), ValueError,
     'unknown condition "lake"'),
    ("a missing parameter",
     lambda f: ruvola.depletion(RATES, T, S, D, condition="alluvial aquifer"), TypeError,
     "needs W"),
    ("a parameter the condition does not use",
     lambda f: ruvola.depletion(RATES, T, S, D, B=100.0), TypeError, "B is not used"),
    ("an unknown parameter", lambda f: ruvola.depletion(RATES, T, S, D, K=3.0), TypeError,
     "unknown parameter K"),
    ("steps of no length", lambda f: ruvola.depletion(RATES, T, S, D, step_days=0.0),
     ValueError, "step_days"),
    ("a unit response function", lambda f: ruvola.depletion(RATES, condition="urf"),
     ValueError, "own table"),
    # Site changes refuse what the wells table refuses.
    ("a negative T on a site",
     lambda f: setattr(ruvola.read_project(f).sites[0], "transmissivity", -5.0), ValueError,
     "transmissivity (T) must be greater than 0, not -5"),
    ("NaN for a parameter the condition does not use",
     lambda f: setattr(ruvola.read_project(f).sites[0], "effective_sdf", math.nan), ValueError,
     "effective SDF is not a number"),
    ("NaN for a segment limit",
     lambda f: setattr(ruvola.read_project(f).sites[0], "segment_end", math.nan), ValueError,
     "segment_end is not a number"),
    ("a name on two lines",
     lambda f: setattr(ruvola.read_project(f).sites[0], "name", "Well\nA"), ValueError,
     "one line"),
    ("an unknown boundary condition",
     lambda f: setattr(ruvola.read_project(f).sites[0], "boundary_condition", "lake"),
     ValueError, 'unknown boundary condition "lake"'),
    ("an unknown site type",
     lambda f: setattr(ruvola.read_project(f).sites[0], "type", "Domestic"), ValueError,
     '"Irrigation" or "Recharge"'),
    ("removing a site past the end", lambda f: ruvola.read_project(f).remove_site(4),
     IndexError, "no site 4"),
    ("removing another project's site",
     lambda f: ruvola.read_project(f).remove_site(ruvola.read_project(f).sites[0]), ValueError,
     "not one of this project's"),
]


@pytest.mark.parametrize("what,call,exception,words", CALLS, ids=[c[0] for c in CALLS])
def test_bad_input_raises_a_clear_error(example, what, call, exception, words):
    with pytest.raises(exception) as raised:
        call(example("daily_wells"))
    assert words in str(raised.value)


def test_results_refuse_unknown_items_and_missing_sections(example):
    results = ruvola.run(ruvola.read_project(example("daily_wells")))
    with pytest.raises(KeyError, match="no item named"):
        results.depletion("Nobody's Well")
    with pytest.raises(IndexError, match="no item 99"):
        results.diversion(99)
    with pytest.raises(ValueError, match="no diversion/recharge values"):
        results.diversion("Net Impact on Stream")
    with pytest.raises(ValueError, match="kind must be"):
        results.to_pandas("volume")


def test_an_original_project_is_refused_by_the_run(example):
    project = ruvola.read_project(example("single_well_schedule"))
    assert project.mode == "Original"
    with pytest.raises(ruvola.Error, match="Original-mode"):
        ruvola.run(project)
