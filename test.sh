#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# once in a normal build and once under AddressSanitizer + UBSan.
# Starts a virtual X display when none is set.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
scripts/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DMARROW_SANITIZE=ON

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for d in $(seq 90 140); do
    if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then
      Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$d" ] && break
        sleep 0.05
      done
      export DISPLAY=":$d"
      break
    fi
  done
fi
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The audio tests listen to a device that mixes in real time on its own
# thread; a second try absorbs a scheduling hiccup, while a real fault fails
# both times.
echo "== tests: normal build =="
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2
echo "== tests: AddressSanitizer + UndefinedBehaviorSanitizer =="
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 --repeat until-pass:2
