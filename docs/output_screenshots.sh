#!/usr/bin/env bash
# Remakes docs/output-page.png and docs/chart.png: the output page and a
# chart of the bundled monthly example after a model run, drawn on the
# headless platform. Private settings, so the user's own stay untouched.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash docs/output_screenshots.sh"
    echo "Remakes the pictures of the output page and a chart."
    exit 0 ;;
  *)
    echo "output_screenshots.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
bash "$top/scripts/setup.sh"
cmake --build "$build" --target run_telmora output_shots

work="$build/output-shots"
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp "$top/examples/irrigation_monthly.dsi" "$top/examples/irrigation_monthly.dsu" "$work/"
(cd "$work" && "$build/bin/run_telmora" irrigation_monthly.dsi > /dev/null)

XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
  "$build/bin/output_shots" "$work/irrigation_monthly.dsi" "$top/docs/output-page.png" \
  "$top/docs/chart.png"
echo "Wrote $top/docs/output-page.png and $top/docs/chart.png"
