#!/usr/bin/env bash
# The whole-run benchmark: a basin-wide daily project (100 wells and recharge
# sites, 50 years of daily records) read, computed and written by
# run_telmora, against the direct superposition, the writing of the output
# alone, and the output read back. Builds what it needs, writes the project
# into a scratch folder and prints the figures (bench/basin_bench.cpp tells
# what each one is).
#
#   bench/basin.sh [SITES [YEARS]]       (default 100 sites, 50 years)
#
# BUILD_DIR names the build folder (default build/, configured by
# scripts/setup.sh in RelWithDebInfo); WORK_DIR keeps the project and its
# output there instead of in a temporary folder removed afterwards. Takes
# a minute or two, most of it the direct sums.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments basin.sh "Usage: bench/basin.sh [SITES [YEARS]]
Writes a basin-wide daily project (SITES sites, default 100, over YEARS years,
default 50) and times reading, running, writing and reading it back.
BUILD_DIR names the build folder, WORK_DIR keeps the project there." 2 "$@"
bench_build basin_bench make_basin run_telmora
bench_work

echo "Writing the project: $work/basin.dsi"
"$build/bin/make_basin" "$work/basin.dsi" "${1:-100}" "${2:-50}"
"$build/bin/basin_bench" "$work/basin.dsi" --runner="$build/bin/run_telmora"
