#!/usr/bin/env bash
# The main job, on the bundled monthly example (a copy under build/, so
# examples/ stays clean).
#
# On a desktop (DISPLAY or WAYLAND_DISPLAY set): builds Quarnet and the model
# runner, runs the model on the copy so that its results are current, and
# starts Quarnet with the project open.
#
# Without a display: builds the model runner, runs it on the copy, and prints
# where the results are and the net impact on the stream per year, read back
# from the model output file by the runner's --summary.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash scripts/run.sh"
    echo "Runs the model on a copy of examples/irrigation_monthly.dsi under build/example-run/"
    echo "and, on a desktop, starts Quarnet with it; without a display it prints the"
    echo "net impact per year instead. Installs what it needs and builds first."
    exit 0 ;;
  *)
    echo "run.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"

desktop=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  desktop=1
fi

if [ "$desktop" -eq 1 ]; then
  cmake --build "$top/build" -j "$(nproc)" --target run_telmora quarnet
else
  cmake --build "$top/build" -j "$(nproc)" --target run_telmora
fi

runner="$top/build/bin/run_telmora"
example=irrigation_monthly
work="$top/build/example-run"
rm -rf "$work"
mkdir -p "$work"
cp "$top/examples/$example.dsi" "$top/examples/$example.dsu" "$work/"

cd "$work"
"$runner" "$example.dsi"
echo

if [ "$desktop" -eq 1 ]; then
  echo "Starting Quarnet on $work/$example.dsi"
  exec "$top/build/bin/quarnet" "$work/$example.dsi"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the model runner's job instead of the app."
"$runner" --summary "$example.dsi"
