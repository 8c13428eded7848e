#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# once in the Release build (the one the benchmarks are measured in), where
# each test program also runs whole, in one process, and once under
# AddressSanitizer + UBSan; then the thread layer's and the network's tests a
# third time under ThreadSanitizer. Warnings are errors in all three. Every
# source, tests and benchmarks included, is also compiled alone, syntax
# only, by clang++, the fuzz tree's compiler. Starts a virtual X display when
# none is set.
set -euo pipefail
cd "$(dirname "$0")"
jobs=${MARROW_JOBS:-$(nproc)}

scripts/setup.sh build-release -DCMAKE_BUILD_TYPE=Release -DMARROW_WERROR=ON -DMARROW_UNITY=ON
# clang rejects code g++ takes, and only the fuzz tree (scripts/fuzz.sh) is
# built with it: a source it no longer compiles fails here, not there.
echo "== clang++: every source alone, syntax only =="
scripts/check_clang.sh
# The sanitizers' build keeps its assertions, optimises lightly (-O1 keeps
# the reports exact and plays the long play-throughs several times faster)
# and carries line tables alone for debug information: enough for every
# report's function, file and line, and the leak checker of each test's exit
# no longer reads the full debug information of a whole test program.
scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DMARROW_SANITIZE=ON -DMARROW_WERROR=ON -DMARROW_UNITY=ON
# ThreadSanitizer (g++'s libtsan2, which comes with it) over the code that
# runs threads: core and network, the modules their tests link, and only
# the core and network test programs. Built as the tree above is.
scripts/setup.sh build-tsan -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DMARROW_TSAN=ON -DMARROW_WERROR=ON -DMARROW_UNITY=ON

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  # Xvfb takes a free display itself, so that suites side by side never
  # share one, and writes its number once it is ready: within a second on
  # an idle machine, 8-9 s on a loaded one; 120 s at most.
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 1200); do
    [ "$(wc -l <"$display_file")" -gt 0 ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  display=$(head -n 1 "$display_file")
  rm -f "$display_file"
  if [ -z "$display" ]; then
    echo "test.sh: waited for Xvfb to write its display number: it ended or wrote none in 120 s" >&2
    exit 1
  fi
  export DISPLAY=":$display"
fi
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
# use_tls=0: GCC 12's leak checker guesses the layout of a dynamically
# loaded library's thread-local block from the word before it, and under
# glibc 2.36 that guess now and then hands it a wild range to scan (the GL
# driver's block on the main thread), which kills the checker at exit.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:use_tls=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A race ends the process that saw it at once, with exit code 66: its test
# fails, or the test whose forked child it was sees the child fail. Each
# process's verdict is its own (tests/support/ThreadSanitizerVerdict.cpp).
export TSAN_OPTIONS="halt_on_error=1:exitcode=66"

# run_suite BUILD_DIR TIMEOUT: the whole suite of one build. The audio tests
# labelled realtime-audio listen to a device that mixes in real time on its
# own thread: they alone get a second try, which absorbs a scheduling hiccup
# while a real fault fails both times. Every other test runs once.
run_suite() {
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout "$2" -LE realtime-audio
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout "$2" -L realtime-audio --repeat until-pass:2
}

echo "== tests: Release build =="
run_suite build-release 600
# ctest gives each test a process of its own: each program also runs whole,
# shuffled and twice in its process, so that a test that leaves the
# process's state to the next one, needs another before it or passes only
# once fails (the seed it prints replays the orders).
echo "== tests: each Release test program run whole =="
scripts/run_whole_programs.sh build-release
echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer =="
run_suite build-asan 900
echo "== tests: ThreadSanitizer (thread layer and network) =="
ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout 900
