#!/usr/bin/env bash
# Remakes docs/streambed-input-page.png and docs/streambed-chart.png: the
# input page of the bundled streambed example with its streambed and aquitard
# columns, and the depletion chart of its three wells, after a model run,
# drawn on the headless platform. Private settings, so the user's own stay
# untouched.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash docs/streambed_screenshots.sh"
    echo "Remakes the pictures of the streambed example's input page and chart."
    exit 0 ;;
  *)
    echo "streambed_screenshots.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
bash "$top/scripts/setup.sh"
cmake --build "$build" --target run_telmora streambed_shots

work="$build/streambed-shots"
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp "$top/examples/streambed_wells.dsi" "$top/examples/streambed_wells.dsu" "$work/"
(cd "$work" && "$build/bin/run_telmora" streambed_wells.dsi > /dev/null)

XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
  "$build/bin/streambed_shots" "$work/streambed_wells.dsi" \
  "$top/docs/streambed-input-page.png" "$top/docs/streambed-chart.png"
echo "Wrote $top/docs/streambed-input-page.png and $top/docs/streambed-chart.png"
