# Shared by the benchmark scripts (sourced, not run): their command line,
# their build and their scratch folder.

# bench_arguments NAME USAGE MOST "$@": --help prints USAGE and ends; anything
# but up to MOST whole numbers is refused before anything is built or written.
bench_arguments() {
  local name="$1" usage="$2" most="$3"
  shift 3
  case "${1:-}" in
    -h | --help)
      echo "$usage"
      exit 0 ;;
  esac
  local word
  for word in "$@"; do
    case "$word" in
      *[!0-9]* | "")
        echo "$name: unknown argument $word (the arguments are whole numbers)" >&2
        echo "$usage" >&2
        exit 2 ;;
    esac
  done
  if [ $# -gt "$most" ]; then
    echo "$usage" >&2
    exit 2
  fi
}

# bench_build TARGET...: sets `build` (BUILD_DIR, default build/) and builds
# the targets there; without a configured build it says so and ends.
bench_build() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  build="${BUILD_DIR:-$top/build}"
  if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    echo "No build in $build: run scripts/setup.sh first (or set BUILD_DIR)." >&2
    exit 2
  fi
  cmake --build "$build" --target "$@"
}

# bench_work: sets `work` to WORK_DIR, or to a temporary folder removed when
# the script ends.
bench_work() {
  work="${WORK_DIR:-}"
  if [ -z "$work" ]; then
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
  fi
  mkdir -p "$work"
}
