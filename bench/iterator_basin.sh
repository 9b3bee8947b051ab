#!/usr/bin/env bash
# The return flow iterator on the basin-wide daily project of bench/basin.sh
# (make_basin: 100 wells and recharge sites over the infinite, alluvial,
# no-flow and effective-SDF conditions, some with a stream segment or a unit
# response function):
#
#   1. run_telmora --iterate timed as a process, with its peak memory, for
#      10, 25, 50 and 100 years of daily records (how the cost grows);
#   2. the iterator against its plain form, five full model runs per step,
#      on a small basin (20 sites, one year), beside the fast model run
#      against the direct one: the largest differences by kind of column;
#   3. with DIRECT=1, the iterator against the direct sums on the 50-year
#      basin (the quadratic form: a minute or two on two processors).
#
#   bench/iterator_basin.sh [SITES]          (default 100 sites)
#
# YEARS="10 25 50 100" chooses the lengths; BUILD_DIR the build folder
# (default build/); WORK_DIR keeps the projects there instead of in a
# temporary folder removed afterwards. On a shared machine the times move
# with its load: quote medians, and run again when it is busy.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments iterator_basin.sh "Usage: bench/iterator_basin.sh [SITES]
Times the return flow iterator on basin-wide daily projects of SITES sites
(default 100) over the years in YEARS (default \"10 25 50 100\"), and checks
it against full model runs (and the direct sums with DIRECT=1).
BUILD_DIR names the build folder, WORK_DIR keeps the projects there." 1 "$@"
bench_build iterator_basin_bench make_basin run_telmora
bench_work
sites="${1:-100}"

echo "== run_telmora --iterate, $sites sites, daily records"
for years in ${YEARS:-10 25 50 100}; do
  mkdir -p "$work/y$years"
  "$build/bin/make_basin" "$work/y$years/basin.dsi" "$sites" "$years" > /dev/null
  "$build/bin/iterator_basin_bench" time "$work/y$years/basin.dsi" --runner="$build/bin/run_telmora"
done

echo
echo "== Agreement with five full runs per step (20 sites, one year)"
mkdir -p "$work/small"
"$build/bin/make_basin" "$work/small/basin.dsi" 20 1 > /dev/null
"$build/bin/iterator_basin_bench" agree-full "$work/small/basin.dsi"

if [ "${DIRECT:-0}" = 1 ]; then
  echo
  echo "== Agreement with the direct sums ($sites sites, 50 years)"
  mkdir -p "$work/direct"
  "$build/bin/make_basin" "$work/direct/basin.dsi" "$sites" 50 > /dev/null
  "$build/bin/iterator_basin_bench" agree-direct "$work/direct/basin.dsi"
fi
