#!/usr/bin/env bash
# One site's computation against numpy/scipy: a daily infinite-aquifer well
# over 50 years, RunSite on the fast path (in site_timing_server) against
# the erfc responses and two fftconvolve calls of the rate changes in
# Debian's python3, timed call by call interleaved in the one process pair.
# Prints the medians and their ratio (the target is at most 1.0), how far
# the two results are apart, and the machine's load.
#
#   bench/site_scipy.sh [CALLS]          (default 300 calls each)
#
# BUILD_DIR names the build folder (default build/). Needs python3-numpy and
# python3-scipy (scripts/setup.sh installs them).
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments site_scipy.sh "Usage: bench/site_scipy.sh [CALLS]
Times RunSite on one daily infinite-aquifer well over 50 years against the
same computation in numpy/scipy, CALLS times each (default 300), interleaved.
BUILD_DIR names the build folder." 1 "$@"
bench_build site_timing_server
bench_work

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 "$(dirname "$0")/site_scipy.py" --server "$build/bin/site_timing_server" \
  --work "$work" --calls "${1:-300}"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
