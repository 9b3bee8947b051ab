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
usage="Usage: bench/basin.sh [SITES [YEARS]]
Writes a basin-wide daily project (SITES sites, default 100, over YEARS years,
default 50) and times reading, running, writing and reading it back.
BUILD_DIR names the build folder, WORK_DIR keeps the project there."
case "${1:-}" in
  -h | --help)
    echo "$usage"
    exit 0 ;;
esac
for word in "$@"; do
  case "$word" in
    *[!0-9]* | "")
      echo "basin.sh: unknown argument $word (SITES and YEARS are whole numbers)" >&2
      echo "$usage" >&2
      exit 2 ;;
  esac
done
if [ $# -gt 2 ]; then
  echo "$usage" >&2
  exit 2
fi

top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  echo "No build in $build: run scripts/setup.sh first (or set BUILD_DIR)." >&2
  exit 2
fi
cmake --build "$build" --target basin_bench make_basin run_telmora

work="${WORK_DIR:-}"
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

echo "Writing the project: $work/basin.dsi"
"$build/bin/make_basin" "$work/basin.dsi" "${1:-100}" "${2:-50}"
"$build/bin/basin_bench" "$work/basin.dsi" --runner="$build/bin/run_telmora"
