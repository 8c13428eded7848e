#!/usr/bin/env bash
# Compiles every source of the tree with clang++, syntax only: the fuzz
# tree (scripts/fuzz.sh) is built with clang, which rejects code g++
# accepts (a counted pointer's destructor wanted where its class is only
# declared, say), and the g++ builds of ./test.sh would not see it.
#
#   scripts/check_clang.sh
#
# The sources are those of two compile databases. A fuzz tree's, configured
# as scripts/fuzz.sh does: the modules and the fuzz targets, one file a unit
# with the fuzz build's flags, so that a header that compiles only after
# another one fails here as it fails there. Then a plain clang tree's: the
# game, the tests, the benchmarks, the tools, the examples and fuzz_replay,
# one file a unit too, as the desk tree (`cmake --preset desk`) compiles
# them: a source that uses what only its batch's other files include fails
# here, not at a newcomer's first build; a source the fuzz tree holds
# already is left out.
# Warnings are left out: the g++ builds keep the tree clean of them, and
# clang's differ. Both trees are only configured, never built, in
# build-clang/ (MARROW_CLANG_TREE names another folder). MARROW_JOBS
# compilers run at once (default: one per processor). Exits non-zero when a
# source fails, after clang's messages and a line for each source that
# fails, with its first error.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
tree=${MARROW_CLANG_TREE:-build-clang}
jobs=${MARROW_JOBS:-$(nproc)}
compiler=clang++

start=$(date +%s%N)
if ! command -v "$compiler" >/dev/null; then
  echo "clang check: no $compiler (scripts/setup.sh installs clang)" >&2
  exit 2
fi

# Configured each time: the sources' globs and the flags stay current.
configure() {
  local folder=$1 output
  shift
  if ! output=$(CC=clang CXX="$compiler" cmake -S . -B "$folder" -G Ninja "$@" 2>&1); then
    echo "$output" >&2
    echo "clang check: the clang tree $folder does not configure" >&2
    exit 2
  fi
}
configure "$tree/fuzz" -DMARROW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROW_UNITY=OFF
configure "$tree/plain" -DCMAKE_BUILD_TYPE=Debug -DMARROW_UNITY=OFF
tree=$(cd "$tree" && pwd -P)

# The entries of compile databases as "FILE<TAB>FOLDER<TAB>COMMAND" lines.
# CMake writes each field on a line of its own and escapes only backslashes
# and quotes in them.
entries() {
  sed -n -e 's/^  "directory": "\(.*\)",$/D\1/p' -e 's/^  "command": "\(.*\)",$/C\1/p' \
         -e 's/^  "file": "\(.*\)"$/F\1/p' "$@" |
    sed 's/\\\(["\\]\)/\1/g' |
    awk '/^D/ { folder = substr($0, 2) } /^C/ { command = substr($0, 2) }
         /^F/ { print substr($0, 2) "\t" folder "\t" command }'
}

# The sources a unit holds: a batch's, or the source itself.
held_sources() {
  case "$1" in
    */Unity/unity_*) sed -n 's|^#include "\(.*\)"$|\1|p' "$1" ;;
    *) echo "$1" ;;
  esac
}

# The units to compile: each one that holds a source no unit before it holds.
declare -A covered=()
units=()
while IFS= read -r entry; do
  new=false
  while IFS= read -r source; do
    if [ -z "${covered[$source]:-}" ]; then
      covered[$source]=1
      new=true
    fi
  done < <(held_sources "${entry%%$'\t'*}")
  if $new; then units+=("$entry"); fi
done < <(entries "$tree/fuzz/compile_commands.json" "$tree/plain/compile_commands.json")

logs=$tree/logs
rm -rf "$logs"
mkdir -p "$logs"

# Compiles one unit (a source or a batch of them), numbered N; a failure
# leaves clang's messages in N.log, the sources of the unit they name (all
# of them when they name none) in N.failed and its first error in N.first.
check_unit() {
  local number=$1 file folder command output held blamed
  IFS=$'\t' read -r file folder command <<<"$2"
  if ! output=$(cd "$folder" && eval "$command -fsyntax-only -w" 2>&1); then
    printf '%s\n' "$output" >"$logs/$number.log"
    held=$(held_sources "$file")
    blamed=$(grep -oF "$held" <<<"$output" | sort -u)
    printf '%s\n' "${blamed:-$held}" | while IFS= read -r source; do echo "${source#"$root"/}"; done \
      >"$logs/$number.failed"
    grep -m1 -E ': (fatal )?error: ' <<<"$output" | while IFS= read -r line; do echo "${line#"$root"/}"; done \
      >"$logs/$number.first"
  fi
  return 0
}
export -f check_unit held_sources
export logs root

for i in "${!units[@]}"; do printf '%s\0%s\0' "$i" "${units[$i]}"; done |
  xargs -0 -n 2 -P "$jobs" bash -c 'check_unit "$1" "$2"' _

ms=$((($(date +%s%N) - start) / 1000000))
took="$((ms / 1000)).$((ms % 1000 / 100)) s"
mapfile -t failed < <(find "$logs" -name '*.failed' | sort -V)
if ((${#failed[@]})); then
  for f in "${failed[@]}"; do
    echo "== $compiler rejects $(paste -sd ' ' "$f"):"
    cat "${f%.failed}.log"
  done
  echo "clang check: $compiler rejects these sources (of ${#covered[@]}, $took):"
  for f in "${failed[@]}"; do
    while IFS= read -r source; do echo "  $source: $(cat "${f%.failed}.first")"; done <"$f"
  done
  exit 1
fi
echo "clang check: ${#covered[@]} sources compile with $compiler, syntax only, in ${#units[@]} units ($took)"
