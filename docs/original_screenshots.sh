#!/usr/bin/env bash
# Remakes docs/original-input-page.png and docs/original-output-page.png: the
# pages of the bundled Original-mode example after a model run, drawn on the
# headless platform. Private settings, so the user's own stay untouched.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash docs/original_screenshots.sh"
    echo "Remakes the pictures of the Original-mode input and output pages."
    exit 0 ;;
  *)
    echo "original_screenshots.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
bash "$top/scripts/setup.sh"
cmake --build "$build" --target run_telmora original_shots

work="$build/original-shots"
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp "$top/examples/single_well_schedule.dsi" "$top/examples/single_well_schedule.dsu" "$work/"
(cd "$work" && "$build/bin/run_telmora" single_well_schedule.dsi > /dev/null)

XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
  "$build/bin/original_shots" "$work/single_well_schedule.dsi" \
  "$top/docs/original-input-page.png" "$top/docs/original-output-page.png"
echo "Wrote $top/docs/original-input-page.png and $top/docs/original-output-page.png"
