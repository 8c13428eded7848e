#!/usr/bin/env bash
# Runs the pyramid side by side with Box2D several times in each of three
# layouts of the process (as it comes; address randomisation off; a larger
# allocation threshold for the C library) and prints the range of each
# timing over the runs, the work both sides did, and the machine's model
# and load, for the README's table.
#
#   bench/physics/measure_pyramid.sh [RUNS] [BENCH]
#
# RUNS per layout (default 10); BENCH defaults to the Release tree's
# build-release/bin/bench_physics. Measure on a machine at rest: the load
# average is printed before and after.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-10}
bench=${2:-build-release/bin/bench_physics}
if [ ! -x "$bench" ]; then
  echo "no benchmark program at $bench (build the Release tree's bench_physics)" >&2
  exit 1
fi

timings="ratio ours_ms box2d_ms ratio_per_row ours_ns_per_row box2d_ns_per_row"
work="ours_contacts ours_kept ours_rows ours_sweep_levels ours_reused_islands box2d_contacts box2d_points box2d_position_ms"

# The named counters of a benchmark output line, in order.
counters() {
  local line=$1
  shift
  for name in "$@"; do
    printf '%s ' "$(grep -o " $name=[0-9.k]*" <<<"$line" | cut -d= -f2)"
  done
  echo
}

measure() {
  local label=$1
  shift
  local out line
  out=$(mktemp)
  for _ in $(seq "$runs"); do
    line=$("$@" "$bench" --benchmark_filter=Pyramid 2>/dev/null | grep '^BM_Pyramid')
    counters "$line" $timings >>"$out"
  done
  echo "== $label, $runs runs:"
  awk -v names="$timings" '
    { for (i = 1; i <= NF; ++i) { if (NR == 1 || $i < lo[i]) lo[i] = $i; if (NR == 1 || $i > hi[i]) hi[i] = $i } }
    END { n = split(names, name, " "); for (i = 1; i <= n; ++i) printf "   %-17s %g-%g\n", name[i], lo[i], hi[i] }' "$out"
  echo "   ratio of each run: $(cut -d' ' -f1 "$out" | sort -n | tr '\n' ' ')"
  rm -f "$out"
  echo "   work a step (last run): $(paste -d= <(tr ' ' '\n' <<<"$work") <(counters "$line" $work | tr ' ' '\n') | grep -v '^=$' | tr '\n' ' ')"
}

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) processors"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "as it comes" env
measure "address randomisation off (setarch -R)" setarch "$(uname -m)" -R
measure "larger allocation threshold (GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432)" \
  env GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
