"""The figures of bench/python.sh (run that script, which builds the module and
writes the basin): ruvola.depletion against numpy/scipy in this process, and
ruvola.run against the C++ computation's median seconds given."""

import argparse
import statistics
import time

import numpy as np
from scipy.signal import fftconvolve
from scipy.special import erfc

import ruvola

DAYS = 18262  # 50 years of days
T, S, D = 1500.0, 0.2, 600.0  # ft2/d, specific yield, ft


def median_seconds(call, repeats):
    times = []
    for _ in range(repeats):
        started = time.perf_counter()
        call()
        times.append(time.perf_counter() - started)
    return statistics.median(times)


def scipy_depletion(rates):
    """The usual numpy/scipy superposition: the erfc response at the end of
    every day, convolved with the changes of the rate."""
    t = np.arange(1, rates.size + 1, dtype=float)
    response = erfc(D / np.sqrt(4 * T * t / S))
    return fftconvolve(np.diff(rates, prepend=0.0), response)[:rates.size]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("basin", help="the basin project (.dsi) to run")
    parser.add_argument("--compute-seconds", type=float, required=True,
                        help="the C++ computation's median seconds")
    args = parser.parse_args()

    # One well pumping 450 gpm for 120 days a year.
    rates = np.where(np.arange(DAYS) % 365 < 120, 450.0, 0.0)
    ours = ruvola.depletion(rates, T, S, D)
    theirs = scipy_depletion(rates)
    agreement = np.abs(ours - theirs).max() / np.abs(theirs).max()
    repeats = 200
    module = median_seconds(lambda: ruvola.depletion(rates, T, S, D), repeats)
    reference = median_seconds(lambda: scipy_depletion(rates), repeats)
    print(f"ruvola.depletion, one daily well over 50 years: {module * 1e3:.2f} ms; "
          f"numpy/scipy {reference * 1e3:.2f} ms; ratio {module / reference:.2f} "
          f"(target at most 1.0); largest difference {agreement:.1e} of the largest value")

    project = ruvola.read_project(args.basin)
    run = median_seconds(lambda: ruvola.run(project), 3)
    print(f"ruvola.run, {len(project.sites)} sites: {run:.2f} s (the copy of the project "
          f"included); C++ computation {args.compute_seconds:.2f} s; ratio "
          f"{run / args.compute_seconds:.2f} (target at most 1.2)")


if __name__ == "__main__":
    main()
