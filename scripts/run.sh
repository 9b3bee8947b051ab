#!/usr/bin/env bash
# The main job: builds the model runner and runs it on the bundled monthly
# example (a copy under build/, so examples/ stays clean), then prints where
# the results are and the net impact on the stream per year, read back from
# the model output file by the runner's --summary.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
cmake --build "$top/build" -j "$(nproc)" --target run_telmora

runner="$top/build/bin/run_telmora"
example=irrigation_monthly
work="$top/build/example-run"
rm -rf "$work"
mkdir -p "$work"
cp "$top/examples/$example.dsi" "$top/examples/$example.dsu" "$work/"

cd "$work"
"$runner" "$example.dsi"
echo
"$runner" --summary "$example.dsi"
