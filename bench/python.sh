#!/usr/bin/env bash
# The Python module's speed: ruvola.depletion for one daily well over 50
# years against the numpy/scipy equivalent (erfc response and fftconvolve)
# in the same process, and ruvola.run on the basin-wide daily project (100
# sites, 50 years) against the same computation in C++ as run_telmora does
# it, without reading or writing files (model_compute_bench). Builds what it
# needs, writes the basin into a scratch folder and prints the figures with
# the machine's load.
#
#   bench/python.sh [SITES [YEARS]]      (default 100 sites, 50 years)
#
# BUILD_DIR names the build folder (default build/); WORK_DIR keeps the
# project there. Needs Debian's python3 with numpy and scipy
# (scripts/setup.sh installs them).
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments python.sh "Usage: bench/python.sh [SITES [YEARS]]
Times ruvola.depletion against numpy/scipy, and ruvola.run on a basin of SITES
sites (default 100) over YEARS years (default 50) against the same computation
in C++. BUILD_DIR names the build folder, WORK_DIR keeps the project there." 2 "$@"
bench_build ruvola_python make_basin model_compute_bench
bench_work

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Writing the project: $work/basin.dsi"
"$build/bin/make_basin" "$work/basin.dsi" "${1:-100}" "${2:-50}" > /dev/null
compute="$("$build/bin/model_compute_bench" "$work/basin.dsi" 3 | sed -n 's/^compute_seconds //p')"
PYTHONPATH="$build/python" /usr/bin/python3 "$(dirname "$0")/python_bench.py" \
  "$work/basin.dsi" --compute-seconds "$compute"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
