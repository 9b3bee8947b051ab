#!/usr/bin/env bash
# The output page's speed goals on the basin-wide daily project (100 sites,
# 50 years of daily records): refreshing the table with every item and year
# selected, and opening the charts of ten sites over all years, each under
# 2 s. Builds what it needs, writes and runs the basin in a scratch folder
# (the run takes a few seconds) and times both in app_bench.
#
#   bench/output_page.sh [SITES [YEARS]]     (default 100 sites, 50 years)
#
# BUILD_DIR names the build folder (default build/); WORK_DIR keeps the
# project and its output there instead of in a temporary folder.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments output_page.sh "Usage: bench/output_page.sh [SITES [YEARS]]
Writes and runs a basin-wide daily project (SITES sites, default 100, over
YEARS years, default 50) and times the output page's table and charts on it.
BUILD_DIR names the build folder, WORK_DIR keeps the project there." 2 "$@"
bench_build app_bench make_basin run_telmora
bench_work

if [ ! -f "$work/basin.dso" ] || [ "$work/basin.dsi" -nt "$work/basin.dso" ]; then
  echo "Writing and running the project: $work/basin.dsi"
  "$build/bin/make_basin" "$work/basin.dsi" "${1:-100}" "${2:-50}"
  (cd "$work" && "$build/bin/run_telmora" basin.dsi > /dev/null)
fi
rm -f "$work/basin.dsa"  # no selection from an earlier run
QUARNET_BASIN="$work/basin.dsi" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$build/bin/app_bench" --benchmark_filter='RefreshTable|OpenChart'
