#!/usr/bin/env bash
# Runs every test program of a built tree whole: one process a program, all
# of its tests one after another, as a developer runs a module's program.
#
#   scripts/run_whole_programs.sh [BUILD_DIR]    (default: build-release)
#
# ctest runs each test in a process of its own, where a test that leaves the
# process's state to the next one (a quit pending, a master script state, a
# game alive, files in the saves folder) passes all the same; here the test
# after it fails. Each program runs its tests in a shuffled order, twice in
# its process (--gtest_shuffle --gtest_repeat=2), so that a test that needs
# another to run before it, or that passes only once, fails too. The order
# comes from one seed, printed first: MARROW_SHUFFLE_SEED=SEED runs the same
# orders again (the default is a new seed each run). The tests labelled
# play-through (bin/NAME.play-through.filter names them), which take minutes,
# run once, in a run of their own that starts first.
#
# The programs run side by side, MARROW_JOBS at once (default: one per
# processor), each in the tree's bin folder as ctest runs them, with the
# environment of the caller (./test.sh sets the display and the sanitizers'
# options). A program with tests labelled realtime-audio (its
# bin/NAME.realtime-audio.filter names them) runs alone after the others, in
# two whole runs: its other tests, and the labelled ones, which listen to a
# device that mixes in real time, with a second try as ctest gives them.
# A program still running after MARROW_WHOLE_LIMIT seconds (default 3600) is
# stopped and fails. The output of a program that fails is shown, with the
# command that replays it; exits non-zero when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-release}
jobs=${MARROW_JOBS:-$(nproc)}
limit=${MARROW_WHOLE_LIMIT:-3600}
seed=${MARROW_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
bin=$tree/bin

if ! [[ $seed =~ ^[0-9]+$ ]] || ((seed < 1 || seed > 99999)); then
  echo "whole programs: MARROW_SHUFFLE_SEED must be a number from 1 to 99999, not '$seed'" >&2
  exit 2
fi
mapfile -t programs < <(find "$bin" -maxdepth 1 -type f -name '*_tests' -perm -u+x -printf '%f\n' | sort)
if ((${#programs[@]} == 0)); then
  echo "whole programs: no test program in $bin" >&2
  exit 2
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
echo "whole programs: shuffled with seed $seed (MARROW_SHUFFLE_SEED=$seed replays the orders)"

# run_whole NAME LOG REPEAT [ARGS...]: runs program NAME whole, shuffled,
# REPEAT times in its process, with ARGS; its output goes to LOGS/LOG.log,
# and a failure leaves LOGS/LOG.failed holding the command that replays it.
run_whole() {
  local program=$1 log=$2 repeat=$3 start=$SECONDS code=0
  shift 3
  local args=(--gtest_brief=1 --gtest_shuffle "--gtest_random_seed=$seed" "--gtest_repeat=$repeat" "$@")
  (cd "$bin" && timeout --kill-after=30 "$limit" "./$program" "${args[@]}") >"$logs/$log.log" 2>&1 || code=$?
  echo "  $log: $( ((code == 0)) && echo passed || echo "FAILED (exit $code)") in $((SECONDS - start)) s"
  if ((code != 0)); then
    printf 'cd %q && ./%q' "$bin" "$program" >"$logs/$log.failed"
    printf ' %q' "${args[@]}" >>"$logs/$log.failed"
  fi
  return 0
}
export -f run_whole
export bin logs limit seed

# The side-by-side runs, four fields each: program, log, repeat, filter.
long_runs=()
runs=()
realtime=()
for program in "${programs[@]}"; do
  if [ -e "$bin/$program.realtime-audio.filter" ]; then
    realtime+=("$program")
  elif [ -e "$bin/$program.play-through.filter" ]; then
    filter=$(head -n 1 "$bin/$program.play-through.filter")
    long_runs+=("$program" "$program.play-through" 1 "--gtest_filter=$filter")
    runs+=("$program" "$program" 2 "--gtest_filter=-$filter")
  else
    runs+=("$program" "$program" 2 "--gtest_filter=*")
  fi
done
printf '%s\0' "${long_runs[@]}" "${runs[@]}" |
  xargs -0 -n 4 -P "$jobs" bash -c 'run_whole "$1" "$2" "$3" "$4"' _
for program in "${realtime[@]}"; do
  filter=$(head -n 1 "$bin/$program.realtime-audio.filter")
  run_whole "$program" "$program" 2 "--gtest_filter=-$filter"
  run_whole "$program" "$program.realtime-audio" 2 "--gtest_filter=$filter"
  if [ -e "$logs/$program.realtime-audio.failed" ]; then
    rm "$logs/$program.realtime-audio.failed"
    echo "  $program.realtime-audio: a second try"
    run_whole "$program" "$program.realtime-audio" 2 "--gtest_filter=$filter"
  fi
done

mapfile -t failed < <(find "$logs" -name '*.failed' -printf '%f\n' | sed 's/\.failed$//' | sort)
if ((${#failed[@]})); then
  for run in "${failed[@]}"; do
    echo "== $run, run whole:"
    cat "$logs/$run.log"
    echo "== replay $run: $(cat "$logs/$run.failed")"
  done
  echo "whole programs: ${#failed[@]} runs fail whole (seed $seed): ${failed[*]}"
  exit 1
fi
echo "whole programs: all ${#programs[@]} pass run whole (seed $seed)"
