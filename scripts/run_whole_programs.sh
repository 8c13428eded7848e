#!/usr/bin/env bash
# Runs every test program of a built tree whole: one process a program, all
# of its tests one after another, as a developer runs a module's program.
#
#   scripts/run_whole_programs.sh [BUILD_DIR]    (default: build-release)
#
# ctest runs each test in a process of its own, where a test that leaves the
# process's state to the next one (a quit pending, a master script state, a
# game alive, files in the saves folder) passes all the same; here the test
# after it fails. The programs run side by side, MARROW_JOBS at once (default:
# one per processor), each in the tree's bin folder as ctest runs them, with
# the environment of the caller (./test.sh sets the display and the
# sanitizers' options). A program with tests labelled realtime-audio (its
# bin/NAME.realtime-audio.filter names them) runs alone after the others, in
# two whole runs: its other tests once, and the labelled ones, which listen
# to a device that mixes in real time, with a second try as ctest gives them.
# A program still running after MARROW_WHOLE_LIMIT seconds (default 3600) is
# stopped and fails. The output of a program that fails is shown; exits
# non-zero when any fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-release}
jobs=${MARROW_JOBS:-$(nproc)}
limit=${MARROW_WHOLE_LIMIT:-3600}
bin=$tree/bin

mapfile -t programs < <(find "$bin" -maxdepth 1 -type f -name '*_tests' -perm -u+x -printf '%f\n' | sort)
if ((${#programs[@]} == 0)); then
  echo "whole programs: no test program in $bin" >&2
  exit 2
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# run_whole NAME LOG [ARGS...]: runs program NAME whole with ARGS; its
# output goes to LOGS/LOG.log, and a failure leaves LOGS/LOG.failed.
run_whole() {
  local program=$1 log=$2 start=$SECONDS code=0
  shift 2
  (cd "$bin" && timeout --kill-after=30 "$limit" "./$program" --gtest_brief=1 "$@") >"$logs/$log.log" 2>&1 || code=$?
  echo "  $log: $( ((code == 0)) && echo passed || echo "FAILED (exit $code)") in $((SECONDS - start)) s"
  if ((code != 0)); then touch "$logs/$log.failed"; fi
  return 0
}
export -f run_whole
export bin logs limit

realtime=()
side_by_side=()
for program in "${programs[@]}"; do
  if [ -e "$bin/$program.realtime-audio.filter" ]; then realtime+=("$program"); else side_by_side+=("$program"); fi
done
printf '%s\0' "${side_by_side[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'run_whole "$1" "$1"' _
for program in "${realtime[@]}"; do
  filter=$(head -n 1 "$bin/$program.realtime-audio.filter")
  run_whole "$program" "$program" "--gtest_filter=-$filter"
  run_whole "$program" "$program.realtime-audio" "--gtest_filter=$filter"
  if [ -e "$logs/$program.realtime-audio.failed" ]; then
    rm "$logs/$program.realtime-audio.failed"
    echo "  $program.realtime-audio: a second try"
    run_whole "$program" "$program.realtime-audio" "--gtest_filter=$filter"
  fi
done

mapfile -t failed < <(find "$logs" -name '*.failed' -printf '%f\n' | sed 's/\.failed$//' | sort)
if ((${#failed[@]})); then
  for program in "${failed[@]}"; do
    echo "== $program, run whole:"
    cat "$logs/$program.log"
  done
  echo "whole programs: ${#failed[@]} of ${#programs[@]} fail run whole: ${failed[*]}"
  exit 1
fi
echo "whole programs: all ${#programs[@]} pass run whole"
