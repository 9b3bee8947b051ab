#!/usr/bin/env bash
# The streambed conditions against the infinite aquifer: the basin of
# bench/basin.sh (100 sites over 50 years of daily records) once with every
# site an infinite-aquifer site and once with every site behind a streambed
# (Streambed Resistance), the same records in both, each run end to end by
# run_telmora as a process, in turn, five times; the medians and their
# ratio (the target is 1.3 at most), and the load average, go to standard
# output. A third basin, every site in an aquitard (Leaky Aquitard), is
# timed the same way for information.
#
#   bench/streambed_basin.sh [SITES [YEARS]]   (default 100 sites, 50 years)
#
# BUILD_DIR names the build folder, WORK_DIR keeps the projects there.
set -euo pipefail
source "$(dirname "$0")/bench_common.sh"
bench_arguments streambed_basin.sh "Usage: bench/streambed_basin.sh [SITES [YEARS]]
Times run_telmora on a basin-wide daily project (SITES sites, default 100, over
YEARS years, default 50) with every site an infinite-aquifer, a streambed and
a leaky-aquitard site, and prints the medians and their ratios.
BUILD_DIR names the build folder, WORK_DIR keeps the projects there." 2 "$@"
bench_build make_basin run_telmora
bench_work

conditions=(infinite streambed leaky)
for c in "${conditions[@]}"; do
  echo "Writing the project: $work/$c.dsi"
  "$build/bin/make_basin" --every-site="$c" "$work/$c.dsi" "${1:-100}" "${2:-50}"
done

# run_telmora NAME.dsi in the project's folder, as the app starts it; the
# seconds it took.
run_once() {
  local start end
  start=$(date +%s.%N)
  (cd "$work" && "$build/bin/run_telmora" "$1.dsi" >"$work/$1.log") || {
    echo "run_telmora failed on $1.dsi:" >&2
    cat "$work/$1.log" >&2
    exit 1
  }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

declare -A times
for round in 1 2 3 4 5; do
  for c in "${conditions[@]}"; do
    times[$c]="${times[$c]:-} $(run_once "$c")"
  done
done

echo
echo "Streambed basin figures ($(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg))"
for c in "${conditions[@]}"; do
  # shellcheck disable=SC2086
  m=$(median ${times[$c]})
  eval "median_$c=$m"
  printf '  %-10s run end to end %6.2f s (median of 5:%s)\n' "$c" "$m" "${times[$c]}"
done
# shellcheck disable=SC2154
awk -v s="$median_streambed" -v l="$median_leaky" -v i="$median_infinite" 'BEGIN {
  printf "  streambed / infinite %.2f (target at most 1.3)\n", s / i
  printf "  leaky / infinite     %.2f\n", l / i
}'
