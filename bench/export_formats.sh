#!/usr/bin/env bash
# The export formats on basin-wide daily projects: writes and runs the basin
# (100 sites over 50 years by default) and a quarter of it over the same
# years, and times the NetCDF, workbook and text exports of every item and
# year of each (bench/export_formats_bench.cpp tells the figures). NetCDF's
# goals: under a second and under a quarter of the ".dso" file for the full
# basin, and the memory a write takes the same for both basins.
#
#   bench/export_formats.sh [SITES [YEARS]]     (default 100 sites, 50 years)
#
# BUILD_DIR names the build folder (default build/); WORK_DIR keeps the
# projects there instead of in a temporary folder.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments export_formats.sh "Usage: bench/export_formats.sh [SITES [YEARS]]
Writes and runs a basin-wide daily project (SITES sites, default 100, over
YEARS years, default 50) and one of a quarter of the sites, and times the
NetCDF, workbook and text exports of each.
BUILD_DIR names the build folder, WORK_DIR keeps the projects there." 2 "$@"
bench_build export_formats_bench make_basin run_telmora
bench_work

sites="${1:-100}"
years="${2:-50}"
for count in "$sites" $(( (sites + 3) / 4 )); do
  folder="$work/basin_$count"
  mkdir -p "$folder"
  echo "Writing and running the project: $folder/basin.dsi ($count sites, $years years)"
  "$build/bin/make_basin" "$folder/basin.dsi" "$count" "$years"
  (cd "$folder" && "$build/bin/run_telmora" basin.dsi > /dev/null)
  echo "basin.dso: $(( $(stat -c %s "$folder/basin.dso") / 1000000 )) MB"
  "$build/bin/export_formats_bench" "$folder/basin.dsi"
done
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
