"""ruvola.kernels and ruvola.depletion against the closed forms, written here
with math.erfc: the rate fraction erfc(u) and the volume fraction
(1 + 2u^2) erfc(u) - 2u exp(-u^2) / sqrt(pi), u = d / sqrt(4 T t / S)."""

import math

import numpy as np
import pytest

import ruvola
from ruvola import kernels

T, S, D, W, B = 1500.0, 0.2, 600.0, 1400.0, 900.0  # ft2/d, -, ft, ft, ft
SDF = 45.0  # days
TIMES = np.array([0.25, 1, 7, 30.5, 365, 3650, 36500])


def rate_fraction(u):
    return math.erfc(u)


def volume_fraction(u):
    return (1 + 2 * u * u) * math.erfc(u) - 2 * u * math.exp(-u * u) / math.sqrt(math.pi)


def single_well(t, fraction, d=D):
    return fraction(d / math.sqrt(4 * T * t / S))


def alluvial(t, fraction):
    """The images of the well at 2jW + d and (2j + 2)W - d, alternating in
    sign, until their terms vanish."""
    root = math.sqrt(4 * T * t / S)
    total, j = 0.0, 0
    while True:
        pair = fraction((2 * j * W + D) / root) + fraction(((2 * j + 2) * W - D) / root)
        total += (-1) ** j * pair
        if pair < 1e-300:
            return total
        j += 1


def sdf_curve(t, fraction):
    return fraction(math.sqrt(SDF / (4 * t)))


# (kernel call, closed form) per boundary condition. Over the whole stream a
# perpendicular boundary changes nothing: no_flow is the single well.
CASES = {
    "infinite aquifer": (lambda t, **k: kernels.infinite_aquifer(t, T, S, D, **k), single_well),
    "no flow": (lambda t, **k: kernels.no_flow(t, T, S, D, B, **k), single_well),
    "alluvial aquifer": (lambda t, **k: kernels.alluvial_aquifer(t, T, S, D, W, **k), alluvial),
    "effective sdf": (lambda t, **k: kernels.effective_sdf(t, SDF, **k), sdf_curve),
}


@pytest.mark.parametrize("condition", CASES)
def test_kernels_equal_the_closed_forms(condition):
    kernel, closed = CASES[condition]
    for volume, fraction in ((False, rate_fraction), (True, volume_fraction)):
        expected = np.array([closed(t, fraction) for t in TIMES])
        # The continued fraction is accurate in the tail (the volume, a
        # difference of two near terms, to fewer digits); the power series
        # gives 0 beyond u = 3.9, where erfc is 3.5e-8.
        np.testing.assert_allclose(kernel(TIMES, volume=volume), expected,
                                   rtol=1e-10 if volume else 1e-12, atol=1e-300 if not volume
                                   else 1e-15, err_msg=f"volume={volume}")
        np.testing.assert_allclose(kernel(TIMES, volume=volume, new_error_function=False),
                                   expected, rtol=0, atol=4e-8, err_msg=f"volume={volume}")
    # Nothing reaches the stream at t = 0; a lone time gives a float.
    assert kernel(0.0) == 0.0 and isinstance(kernel(10.0), float)


def test_kernel_arguments_broadcast_like_numpy():
    t = np.array([[1.0], [10.0], [100.0]])
    d = np.array([100.0, 400.0])
    table = kernels.infinite_aquifer(t, T, S, d)
    assert table.shape == (3, 2)
    assert table[2, 0] == pytest.approx(single_well(100.0, rate_fraction, d=100.0), rel=1e-12)


def direct_sum(rates, step_days, fraction, response):
    """Depletion rate (or volume per step) of a well switched on and off at
    every change of its rate, summed term by term."""
    n = len(rates)
    switches = np.diff(np.concatenate(([0.0], rates)))
    cumulative = np.zeros(n)
    for i in range(n):
        for k in range(i + 1):
            t = (i - k + 1) * step_days
            if fraction is rate_fraction:
                cumulative[i] += switches[k] * response(t, fraction)
            else:
                cumulative[i] += switches[k] * t * response(t, fraction)
    if fraction is rate_fraction:
        return cumulative
    return np.diff(np.concatenate(([0.0], cumulative)))


@pytest.mark.parametrize("condition,step_days", [
    ("infinite aquifer", 1.0), ("alluvial aquifer", 1.0), ("effective sdf", 30.41667),
    ("no flow", 30.41667)])
def test_depletion_is_the_superposition_of_the_kernel(condition, step_days):
    rng = np.random.default_rng(7)
    rates = rng.uniform(0, 900, 150) * (rng.uniform(size=150) < 0.6)  # gallons per minute
    rates[:5] = 0  # idle at first
    parameters = {
        "infinite aquifer": dict(T=T, S=S, d=D),
        "no flow": dict(T=T, S=S, d=D, B=B),
        "alluvial aquifer": dict(T=T, S=S, d=D, W=W),
        "effective sdf": dict(sdf=SDF),
    }[condition]
    closed = CASES[condition][1]
    for volume, fraction in ((False, rate_fraction), (True, volume_fraction)):
        ours = ruvola.depletion(rates, condition=condition, step_days=step_days, volume=volume,
                                **parameters)
        expected = direct_sum(rates, step_days, fraction, closed)
        scale = np.abs(expected).max()
        np.testing.assert_allclose(ours, expected, rtol=0, atol=1e-10 * scale,
                                   err_msg=f"volume={volume}")
        assert np.all(ours[:5] == 0)  # exactly 0 before the first pumping


def test_depletion_of_steady_pumping_is_the_rate_fraction():
    days = np.arange(1, 3651, dtype=float)
    steady = ruvola.depletion(np.full(days.size, 250.0), T, S, D, condition="Alluvial Aquifer",
                              W=W)
    np.testing.assert_allclose(steady, 250.0 * kernels.alluvial_aquifer(days, T, S, D, W),
                               rtol=1e-9, atol=1e-12)
    # Recharge is negative pumping; nothing pumped, nothing depleted.
    np.testing.assert_allclose(ruvola.depletion(np.full(30, -250.0), T, S, D),
                               -ruvola.depletion(np.full(30, 250.0), T, S, D))
    assert ruvola.depletion(np.zeros(0), T, S, D).size == 0


def streambed_rate(t, lam):
    """erfc(a) - exp(2ab + b^2) erfc(a + b), a = d / sqrt(4Tt/S), b = lam sqrt(t / 4ST)."""
    a = D / math.sqrt(4 * T * t / S)
    b = lam * math.sqrt(t / (4 * S * T))
    return math.erfc(a) - math.exp(2 * a * b + b * b) * math.erfc(a + b)


def test_depletion_behind_a_streambed_and_in_an_aquitard():
    days = np.arange(1, 731, dtype=float)
    pumping = np.full(days.size, 250.0)
    steady = ruvola.depletion(pumping, T, S, D, condition="Streambed Resistance", lam=0.8)
    np.testing.assert_allclose(steady, 250.0 * np.array([streambed_rate(t, 0.8) for t in days]),
                               rtol=1e-9, atol=1e-12)
    # An aquitard with the same streambed (K' w / B'' = 0.8) drains into the
    # aquifer and spares the stream; a thick one does not.
    aquitard = dict(kprime=0.05, bprime=15.0, bdouble=2.0, sigma=0.1, width=32.0)
    leaky = ruvola.depletion(pumping, T, S, D, condition="leaky aquitard", **aquitard)
    assert np.all(leaky < steady) and leaky[-1] > 0
    thick = ruvola.depletion(pumping, T, S, D, condition="leaky aquitard",
                             **dict(aquitard, bprime=1e30))
    np.testing.assert_allclose(thick, steady, rtol=1e-10, atol=1e-12 * steady.max())
    with pytest.raises(TypeError, match="needs lam"):
        ruvola.depletion(pumping, T, S, D, condition="streambed resistance")
    with pytest.raises(ValueError, match=r"aquitard specific yield \(sigma\)"):
        ruvola.depletion(pumping, T, S, D, condition="leaky aquitard",
                         **dict(aquitard, sigma=1.5))


def time_average(rate, t, panels=60, order=20):
    """(1/t) times the integral of rate over 0..t, by Gauss-Legendre panels in
    x with tau = t x^2, which spreads out the early rise."""
    nodes, weights = np.polynomial.legendre.leggauss(order)
    total = 0.0
    for k in range(panels):
        lo, hi = k / panels, (k + 1) / panels
        x = lo + (hi - lo) * (nodes + 1) / 2
        total += (hi - lo) / 2 * np.sum(weights * 2 * x * rate(t * x * x))
    return total


AQUITARD = dict(kprime=0.05, bprime=15.0, bdouble=2.0, sigma=0.1, width=32.0)
LAM = 0.8  # kprime x width / bdouble: the aquitard's streambed


def test_streambed_resistance_is_its_closed_form_and_tends_to_the_open_stream():
    rate = kernels.streambed_resistance(TIMES, T, S, D, LAM)
    np.testing.assert_allclose(rate, [streambed_rate(t, LAM) for t in TIMES], rtol=1e-11,
                               atol=1e-300)
    volume = kernels.streambed_resistance(TIMES, T, S, D, LAM, volume=True)
    averages = [time_average(lambda tau: np.array([streambed_rate(u, LAM) if u > 0 else 0.0
                                                   for u in tau]), t) for t in TIMES]
    np.testing.assert_allclose(volume, averages, rtol=1e-10, atol=1e-300)
    # The bed resists: less than the open stream, and the same once its
    # conductance is beyond bounds.
    assert np.all(rate < kernels.infinite_aquifer(TIMES, T, S, D))
    for v in (False, True):
        np.testing.assert_allclose(kernels.streambed_resistance(TIMES, T, S, D, 1e12, volume=v),
                                   kernels.infinite_aquifer(TIMES, T, S, D, volume=v),
                                   rtol=1e-8, atol=1e-300)
    assert kernels.streambed_resistance(0.0, T, S, D, LAM) == 0.0
    assert isinstance(kernels.streambed_resistance(10.0, T, S, D, LAM, volume=True), float)


def test_leaky_aquitard_between_its_limits_and_as_a_run_computes_it():
    days = np.arange(1, 3651, dtype=float)
    rate = kernels.leaky_aquitard(days, T, S, D, **AQUITARD)
    bed = kernels.streambed_resistance(days, T, S, D, LAM)
    # The aquitard drained from below spares the stream; a thick one is
    # only a streambed.
    assert np.all(rate < bed) and np.all(np.diff(rate) > 0) and rate[0] > 0
    for v in (False, True):
        np.testing.assert_allclose(
            kernels.leaky_aquitard(TIMES, T, S, D, **dict(AQUITARD, bprime=1e30), volume=v),
            kernels.streambed_resistance(TIMES, T, S, D, LAM, volume=v), rtol=1e-10, atol=1e-300)
    # The volume fraction is the time average of the rate.
    for t in (30.5, 3650.0):
        average = time_average(lambda tau: kernels.leaky_aquitard(tau, T, S, D, **AQUITARD), t)
        assert kernels.leaky_aquitard(t, T, S, D, **AQUITARD, volume=True) == \
            pytest.approx(average, rel=1e-9)
    # The steps of a daily well pumping steadily: the responses of its run
    # (the superposition adds rounding of the order of 1e-16).
    steady = ruvola.depletion(np.ones(days.size), T, S, D, condition="leaky aquitard",
                              **AQUITARD)
    np.testing.assert_allclose(steady, rate, rtol=1e-13, atol=1e-15)
    volumes = ruvola.depletion(np.ones(days.size), T, S, D, condition="leaky aquitard",
                               volume=True, **AQUITARD)
    np.testing.assert_allclose(np.cumsum(volumes),
                               days * kernels.leaky_aquitard(days, T, S, D, **AQUITARD,
                                                             volume=True), rtol=1e-12, atol=1e-15)


def test_leaky_aquitard_points_of_different_aquifers_keep_their_places():
    # Two aquifers interleaved, times out of order with a repeat and a 0:
    # each point is its own aquifer's value.
    t = np.array([3650.0, 1.0, 30.0, 0.0, 30.0, 365.0])
    kprime = np.array([0.05, 0.5, 0.05, 0.5, 0.05, 0.5])
    mixed = kernels.leaky_aquitard(t, T, S, D, kprime, 15.0, 2.0, 0.1, 32.0)
    for k in (0.05, 0.5):
        alone = kernels.leaky_aquitard(t[kprime == k], T, S, D, k, 15.0, 2.0, 0.1, 32.0)
        np.testing.assert_allclose(mixed[kprime == k], alone, rtol=1e-11, atol=0)
    assert mixed[3] == 0.0 and mixed[2] == mixed[4]
    assert mixed.shape == t.shape
