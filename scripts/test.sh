#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (core, runner, app;
# GUI tests headless), a second build of the core tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core and its tests in
# the Release configuration (the optimizer's warnings differ), and the Debian
# package, unpacked into a scratch folder and checked.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash scripts/test.sh"
    echo "Installs what the build needs, builds everything and runs every test: the"
    echo "normal build, the core tests under the sanitizers, the core's release"
    echo "build, and the Debian package installed into a scratch folder."
    exit 0 ;;
  *)
    echo "test.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

bash "$top/scripts/setup.sh"

cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"

san="$top/build-sanitize"
if [ ! -f "$san/build.ninja" ]; then
  # Line tables are all the sanitizers' reports need.
  cmake -S "$top" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DRUVOLA_SANITIZE=ON -DRUVOLA_BUILD_APP=OFF -DRUVOLA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build "$san" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$san" --output-on-failure -j "$jobs"

release="$top/build-release"
if [ ! -f "$release/build.ninja" ]; then
  cmake -S "$top" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRUVOLA_BUILD_APP=OFF -DRUVOLA_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build "$release" -j "$jobs" --target core_tests
"$release/bin/core_tests" --gtest_brief=1

bash "$top/scripts/package.sh" --check
echo "All tests passed."
