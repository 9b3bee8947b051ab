"""The figures of bench/site_scipy.sh (run that script, which builds the
server): RunSite on one daily infinite-aquifer well over 50 years, in
site_timing_server, against the same computation in numpy/scipy in this
process, one call of each in turn."""

import argparse
import os
import statistics
import subprocess
import time

import numpy as np
from scipy.signal import fftconvolve
from scipy.special import erfc

FIRST_YEAR, LAST_YEAR = 1970, 2019
T_GPD, S, D = 50000.0, 0.2, 2000.0  # gallons per day per foot, specific yield, feet
GALLONS_PER_CUBIC_FOOT = 7.48051945


def seasonal_rates():
    """Mid-April to the end of September, hardest in July, resting every
    seventh day, idle in winter (gallons per minute)."""
    rates = []
    i = 0
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        leap = year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)
        for day in range(366 if leap else 365):
            season = 104 <= day < 273 and i % 7 != 6
            rates.append(300 + 400 * np.sin(np.pi * (day - 104) / 169.0) if season else 0.0)
            i += 1
    return np.array(rates)


def scipy_site(rates):
    """The usual numpy/scipy superposition: the depletion rate is the rate
    changes convolved with erfc(u) at the end of every day, the cumulative
    depletion the rate changes convolved with the cumulative unit volume
    t ((1 + 2u^2) erfc(u) - 2u exp(-u^2) / sqrt(pi))."""
    n = rates.size
    t = np.arange(1, n + 1, dtype=float)
    u = D / np.sqrt(4 * T_GPD * t / (S * GALLONS_PER_CUBIC_FOOT))
    e = erfc(u)
    volume_response = t * ((1 + 2 * u * u) * e - 2 * u * np.exp(-u * u) / np.sqrt(np.pi))
    changes = np.diff(rates, prepend=0.0)
    rate = fftconvolve(changes, e)[:n]
    volume = fftconvolve(changes, volume_response)[:n]
    return rate, volume


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--server", required=True, help="the site_timing_server program")
    parser.add_argument("--work", required=True, help="a scratch folder")
    parser.add_argument("--calls", type=int, default=300, help="calls of each (default 300)")
    args = parser.parse_args()

    rates = seasonal_rates()
    rates_path = os.path.join(args.work, "rates.txt")
    np.savetxt(rates_path, rates, fmt="%.17g")
    server = subprocess.Popen([args.server, rates_path, str(T_GPD), str(S), str(D)],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(command):
        server.stdin.write(command + "\n")
        server.stdin.flush()
        return server.stdout.readline().split()

    try:
        # The two compute the same thing: compared once, before timing.
        ask("run")
        dump = os.path.join(args.work, "site.txt")
        if ask("dump " + dump) != ["ok"]:
            raise SystemExit("site_timing_server could not write " + dump)
        ours = np.loadtxt(dump)
        rate, volume = scipy_site(rates)
        rate_gap = np.abs(ours[:, 0] - rate).max() / np.abs(rate).max()
        volume_gap = np.abs(ours[:, 1] - volume).max() / np.abs(volume).max()

        for _ in range(10):  # both warmed up
            ask("run")
            scipy_site(rates)
        ours_wall, ours_cpu, scipy_wall, scipy_cpu = [], [], [], []
        for _ in range(args.calls):
            wall, cpu = (float(x) for x in ask("run"))
            ours_wall.append(wall)
            ours_cpu.append(cpu)
            started, cpu_started = time.perf_counter(), time.thread_time()
            scipy_site(rates)
            scipy_cpu.append(time.thread_time() - cpu_started)
            scipy_wall.append(time.perf_counter() - started)
        ask("quit")
    finally:
        server.stdin.close()
        server.wait()

    def line(name, ours, theirs):
        a, b = statistics.median(ours), statistics.median(theirs)
        print(f"  {name}: RunSite {a * 1e3:.2f} ms, numpy/scipy {b * 1e3:.2f} ms, "
              f"ratio {a / b:.2f} (target at most 1.0)")

    print(f"One daily infinite-aquifer well over 50 years ({rates.size} steps), "
          f"{args.calls} calls each, interleaved; medians:")
    line("processor time", ours_cpu, scipy_cpu)
    line("clock time", ours_wall, scipy_wall)
    print(f"  largest difference: depletion rate {rate_gap:.1e}, cumulative depletion "
          f"{volume_gap:.1e} of the largest value")


if __name__ == "__main__":
    main()
