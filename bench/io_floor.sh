#!/usr/bin/env bash
# The run against its input and output floor: a basin-wide daily project
# (SITES sites over YEARS years) read and written by io_floor exactly as
# run_telmora reads and writes it, without the computation, interleaved with
# run_telmora itself; prints both processor times, their ratio and the
# machine's load.
#
#   bench/io_floor.sh [SITES [YEARS]]    (default 100 sites, 50 years)
#
# BUILD_DIR names the build folder (default build/); WORK_DIR keeps the
# project and its output there instead of in a temporary folder.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments io_floor.sh "Usage: bench/io_floor.sh [SITES [YEARS]]
Times run_telmora on a basin of SITES sites (default 100) over YEARS years
(default 50) against reading and writing the same files without computing.
BUILD_DIR names the build folder, WORK_DIR keeps the project there." 2 "$@"
bench_build io_floor make_basin run_telmora
bench_work

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/make_basin" "$work/basin.dsi" "${1:-100}" "${2:-50}" > /dev/null
"$build/bin/io_floor" "$work/basin.dsi" --runner="$build/bin/run_telmora"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
