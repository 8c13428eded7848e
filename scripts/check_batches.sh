#!/usr/bin/env bash
# Compiles, syntax only, the batches that hold what you changed, as
# ./test.sh and ./play.sh batch them (MARROW_UNITY): the files of a batch are
# one unit and share one anonymous namespace, so a file-local name that
# clashes with one of another file of the batch fails there, while a desk
# tree, one file a unit, compiles it.
#
#   scripts/check_batches.sh [--base REF] [--all] [FILE...]
#
# FILEs: the sources and headers to check; by default every file of the
# working tree that differs from REF (default HEAD; for a branch, from the
# commit where HEAD left it), new files included. A source stands for the
# batches it is in, a header for those of every source that includes it,
# directly or not. --all checks every batch. The batched tree is
# build-batch/ (preset "batched"), made on first use; MARROW_BATCH_TREE
# names another. Exits non-zero when a batch fails, after the compiler's
# messages.
set -euo pipefail

base=HEAD
all=false
files=()
while (($#)); do
  case "$1" in
    --base) base=$2; shift 2 ;;
    --all) all=true; shift ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) files+=("$(realpath -m "$1")"); shift ;;
  esac
done

cd "$(dirname "$0")/.."
root=$(pwd -P)
tree=${MARROW_BATCH_TREE:-build-batch}
jobs=${MARROW_JOBS:-$(nproc)}

start=$(date +%s%N)

if [ ! -f "$tree/build.ninja" ]; then
  cmake --preset batched -B "$tree" >/dev/null
fi
# A source added or removed moves files from batch to batch: the glob check
# of this step makes the batches again when the sources changed.
if ! regenerated=$(ninja -C "$tree" build.ninja 2>&1); then
  echo "$regenerated" >&2
  exit 2
fi

mapfile -t units < <(find "$tree" -path '*/Unity/unity_*_cxx.cxx' | sort)

if ! $all && ((${#files[@]} == 0)); then
  from=$(git merge-base "$base" HEAD)
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$from" --; git ls-files --others --exclude-standard; } |
                       grep -E '\.(cpp|h)$' | sort -u)
fi

# Who includes each header, by the header's file name: "includer..." lines.
declare -A includers=()
map_includes() {
  local entry file name
  while IFS= read -r entry; do
    file=${entry%%:*}
    name=${entry#*\"}
    name=${name%\"*}
    includers[${name##*/}]+="$file"$'\n'
  done < <(git grep --untracked -o -E '^\s*#\s*include "[^"]+"' -- '*.cpp' '*.h')
}

# The sources a file stands for: a source itself; a header, every source
# that includes it, directly or through other headers.
sources_of() {
  case "$1" in
    *.cpp) realpath "$1" ;;
    *.h)
      local -A seen=()
      local queue=("${1##*/}") name includer
      seen[${queue[0]}]=1
      while ((${#queue[@]})); do
        name=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r includer; do
          case "$includer" in
            *.cpp) echo "$root/$includer" ;;
            *.h)
              if [ -z "${seen[${includer##*/}]:-}" ]; then
                seen[${includer##*/}]=1
                queue+=("${includer##*/}")
              fi ;;
          esac
        done <<<"${includers[$name]:-}"
      done ;;
  esac
}

# The batches each batched source is in.
declare -A batches_of=()
while IFS= read -r entry; do
  source=${entry#*\"}
  batches_of[${source%\"}]+="${entry%%:*} "
done < <(grep -H '^#include "' "${units[@]}")

declare -A chosen=()
if $all; then
  for u in "${units[@]}"; do chosen[$u]=1; done
else
  map_includes
  alone=()
  for f in "${files[@]}"; do
    [ -f "$f" ] || { echo "no such file: $f" >&2; exit 2; }
    while read -r source; do
      for u in ${batches_of[$source]:-}; do chosen[$u]=1; done
      if [[ $f == *.cpp && -z ${batches_of[$source]:-} ]]; then alone+=("$f"); fi
    done < <(sources_of "$f")
  done
  if ((${#alone[@]})); then
    echo "compiled alone, in no batch: ${alone[*]}"
  fi
fi

if ((${#chosen[@]} == 0)); then
  echo "no batch to check"
  exit 0
fi

# The unit's own compile command, made to check its syntax alone: no
# launcher, no object or dependency file, and a precompiled header that does
# not fit is read as text instead of failing the check.
check_unit() {
  local unit=$1 object command
  object=${unit#"$tree"/}.o
  command=$(cd "$tree" && ninja -t commands -s "$object") || return 1
  command=${command#ccache }
  command=$(sed -E 's/ -Winvalid-pch//; s/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+ -c / -fsyntax-only /' <<<"$command")
  if ! output=$(cd "$tree" && eval "$command" 2>&1); then
    echo "== batch ${object%.o} fails; it holds:"
    sed -n 's|^#include "'"$root"'/\(.*\)"$|     \1|p' "$unit"
    echo "$output"
    return 1
  fi
}
export -f check_unit
export tree root

failed=0
printf '%s\n' "${!chosen[@]}" | sort | xargs -P "$jobs" -I{} bash -c 'check_unit "$1"' _ {} || failed=1

ms=$((($(date +%s%N) - start) / 1000000))
took="$((ms / 1000)).$((ms % 1000 / 100)) s"
if ((failed)); then
  echo "batch check: a batch fails (${#chosen[@]} checked, $took)"
  exit 1
fi
echo "batch check: ${#chosen[@]} batches compile ($took)"
