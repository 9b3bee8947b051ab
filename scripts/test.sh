#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (core, runner, app;
# GUI tests headless) and a second build of the core tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

bash "$top/scripts/setup.sh"

cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

san="$top/build-sanitize"
if [ ! -f "$san/build.ninja" ]; then
  cmake -S "$top" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DRUVOLA_SANITIZE=ON -DRUVOLA_BUILD_APP=OFF -DRUVOLA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build "$san" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$san" --output-on-failure -j "$jobs"
echo "All tests passed."
