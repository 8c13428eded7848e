#!/usr/bin/env bash
# Builds the libFuzzer tree when needed and runs one fuzz target:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is the <Name> of fuzz/targets/Fuzz_<Name>.cpp. The fuzzer starts from
# the kept corpus (fuzz/corpus/TARGET) and the regression inputs; what it
# finds goes to build-fuzz/finds/TARGET, and crashes to build-fuzz/crashes/,
# both outside the tree: promote an input by copying it into the tree.
# A virtual display is started when none is set (the game targets need one).
# (xvfb-run picks a free display number.)
# Set MARROW_FUZZ_JOBS to build with more or fewer than 4 jobs.
#
#   scripts/fuzz.sh ScriptRuns SECONDS [FIRST_SEED]
# runs the seeded random runs of the script entries instead (the test
# RandomScriptRuns in the AddressSanitizer tree), twenty seeds of 300 steps
# at a time from FIRST_SEED (default 1000) until SECONDS have gone; a failing
# batch stops the run and names its seeds.
#
# SECONDS and FIRST_SEED are whole numbers, SECONDS above 0: anything else
# ends the script with a line and exit status 2, before it builds anything.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  echo "       $0 ScriptRuns SECONDS [FIRST_SEED]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
# A run of no time, or of a time that is no number, would do nothing and
# say it held.
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((10#$seconds == 0)); then
  echo "fuzz.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
  exit 2
fi
seconds=$((10#$seconds))

if [ "$target" = ScriptRuns ]; then
  if (($# > 1)) || { (($# == 1)) && ! [[ $1 =~ ^[0-9]+$ ]]; }; then
    echo "fuzz.sh: ScriptRuns takes one FIRST_SEED, a whole number, after SECONDS, not '$*'" >&2
    exit 2
  fi
  build=build-asan
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" \
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DMARROW_SANITIZE=ON -DMARROW_UNITY=ON
  fi
  cmake --build "$build" -j "${MARROW_FUZZ_JOBS:-4}" --target framework_tests
  export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  display=()
  if [ -z "${DISPLAY:-}" ]; then display=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
  first=$((10#${1:-1000}))
  end=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$end" ]; do
    last=$((first + 19))
    if ! MARROW_SCRIPT_RUN_SEEDS="$first-$last" MARROW_SCRIPT_RUN_STEPS=300 "${display[@]}" \
      nice -n 19 "$build/bin/framework_tests" --gtest_filter='RandomScriptRuns.*' --gtest_brief=1; then
      echo "seeds $first-$last failed (replay them with MARROW_SCRIPT_RUN_SEEDS)" >&2
      exit 1
    fi
    first=$((last + 1))
  done
  echo "script runs: every seed up to $((first - 1)) held"
  exit 0
fi
if [ ! -f "fuzz/targets/Fuzz_${target}.cpp" ]; then
  echo "no fuzz target fuzz/targets/Fuzz_${target}.cpp" >&2
  exit 2
fi

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMARROW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "${MARROW_FUZZ_JOBS:-4}" --target "fuzz_${target}"

# The game's resources come from a plain build's generator run.
if [ ! -e "$build/bin/Resources" ]; then
  for tree in build build-asan; do
    if [ -d "$tree/bin/Resources" ]; then
      ln -s "$PWD/$tree/bin/Resources" "$build/bin/Resources"
      break
    fi
  done
fi

finds="$build/finds/$target"
crashes="$build/crashes/$target"
mkdir -p "$finds" "$crashes" "fuzz/corpus/$target"
seeds=("fuzz/corpus/$target")
if [ -d "fuzz/regressions/$target" ]; then seeds+=("fuzz/regressions/$target"); fi

export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
# Targets that read a file write each input to a temporary one: in memory
# when the machine has a writable /dev/shm (several times faster than disk).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The game's files (fonts, the "\Saves" folder) are looked for beside the
# executable, as in the other builds.
cd "$build/bin"
display=()
if [ -z "${DISPLAY:-}" ]; then display=(xvfb-run -a -s "-screen 0 1280x1024x24"); fi
# The per-input timeout leaves room for the game targets' first input, which
# starts a game (seconds on a busy machine); later options override these.
"${display[@]}" nice -n 19 "./fuzz_${target}" -max_total_time="$seconds" -artifact_prefix="../crashes/$target/" \
  -print_final_stats=1 -rss_limit_mb=3072 -timeout=30 "$@" "../finds/$target" "${seeds[@]/#/../../}"
