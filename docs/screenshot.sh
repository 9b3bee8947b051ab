#!/usr/bin/env bash
# Remakes docs/main-window.png: Quarnet with the bundled monthly example open
# (after a model run, so its results are current), on a virtual display of the
# main window's size. Private settings, so the user's own stay untouched.
# Then remakes the dialogs' pictures (docs/*-dialog.png) offscreen.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash docs/screenshot.sh"
    echo "Remakes docs/main-window.png: Quarnet with the monthly example open, on a"
    echo "virtual display."
    exit 0 ;;
  *)
    echo "screenshot.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
cmake --build "$top/build" -j "$(nproc)" --target run_telmora quarnet doc_shots

work="$top/build/screenshot"
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp "$top/examples/irrigation_monthly.dsi" "$top/examples/irrigation_monthly.dsu" "$work/"
(cd "$work" && "$top/build/bin/run_telmora" irrigation_monthly.dsi > /dev/null)

# A small grabber of the X screen, built with Qt.
# shellcheck disable=SC2046  # pkg-config's flags are meant to split
g++ -std=c++20 -fPIC -Wall -Wextra -Wpedantic -Werror "$top/docs/screen_grab.cpp" \
  $(pkg-config --cflags --libs Qt6Gui) -o "$work/screen_grab"

export WORK="$work" TOP="$top"
xvfb-run -a -s "-screen 0 1100x760x24" bash -c '
  export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
  "$TOP/build/bin/quarnet" --nosplash "$WORK/irrigation_monthly.dsi" &
  app=$!
  sleep 5
  "$WORK/screen_grab" "$TOP/docs/main-window.png"
  kill "$app"
  wait "$app" || true
'
echo "Wrote $top/docs/main-window.png"

XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
  "$top/build/bin/doc_shots" "$top/docs" "$top/examples"
echo "Wrote the dialogs' pictures in $top/docs"
