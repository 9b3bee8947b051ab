#!/usr/bin/env bash
# Remakes docs/properties-dialog.png and docs/forecast-options-dialog.png:
# the project properties and forecast options dialogs drawn offscreen by the
# small program docs/dialog_pictures.cpp.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash docs/dialog_pictures.sh"
    echo "Remakes the pictures of the Properties and Forecast Options dialogs."
    exit 0 ;;
  *)
    echo "dialog_pictures.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
cmake --build "$build" --target dialog_pictures
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" "$build/bin/dialog_pictures" "$top/docs"
echo "Wrote $top/docs/properties-dialog.png and $top/docs/forecast-options-dialog.png"
