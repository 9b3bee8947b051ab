#!/usr/bin/env bash
# The main job. The model runner is not built yet: for now this installs the
# dependencies and builds the core library, and says so.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
cmake --build "$top/build" -j "$(nproc)" --target ruvola_core
echo "Built the core library. The model runner (run_telmora) is not available yet."
