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

top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  echo "No build in $build: run scripts/setup.sh first (or set BUILD_DIR)." >&2
  exit 2
fi
cmake --build "$build" --target app_bench make_basin run_telmora

work="${WORK_DIR:-}"
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

if [ ! -f "$work/basin.dso" ] || [ "$work/basin.dsi" -nt "$work/basin.dso" ]; then
  echo "Writing and running the project: $work/basin.dsi"
  "$build/bin/make_basin" "$work/basin.dsi" "${1:-100}" "${2:-50}"
  (cd "$work" && "$build/bin/run_telmora" basin.dsi > /dev/null)
fi
rm -f "$work/basin.dsa"  # no selection from an earlier run
QUARNET_BASIN="$work/basin.dsi" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$build/bin/app_bench" --benchmark_filter='RefreshTable|OpenChart'
