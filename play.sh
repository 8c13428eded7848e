#!/usr/bin/env bash
# Installs what is missing, builds the game and the resources it reads (not
# the tests, benchmarks and fuzz tools: test.sh builds those), and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --target play build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROW_UNITY=ON
# The GL driver clears each new texture in memory fresh from the system, and
# a first touch of a small page is dear: with the C library's allocator
# asking for transparent huge pages, a first level switch takes a third of
# the time. A tunable the caller set is left as it is.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:-glibc.malloc.hugetlb=1}"
exec build/bin/brevonia "$@"
