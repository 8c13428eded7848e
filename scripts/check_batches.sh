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
# directly or not. --all checks every batch and every source.
#
# A file added or removed shifts the batches, so each source checked (one
# you changed; with --all, every one) is also held against every other
# source of its program or library, in whatever batch: when the two define
# the same file-local name (scripts/file_local_names.sh), they are compiled
# as one batch would hold them. A pair that fails is a clash; a pair that
# compiles (overloads, a repeated declaration) is listed as a warning.
#
# The batched tree is build-batch/ (preset "batched"), made on first use;
# MARROW_BATCH_TREE names another. MARROW_JOBS compilers run at once (default:
# one per processor). Exits non-zero when a batch or a pair fails, after the
# compiler's messages. Needs Universal Ctags (universal-ctags).
set -euo pipefail

base=HEAD
all=false
files=()
while (($#)); do
  case "$1" in
    --base)
      if (($# < 2)) || [ -z "$2" ]; then
        echo "check_batches.sh: --base needs a commit (--base main, --base HEAD~3)" >&2
        exit 2
      fi
      base=$2; shift 2 ;;
    --all) all=true; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "check_batches.sh: unknown option $1 (--help lists them)" >&2; exit 2 ;;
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
declare -A name_checked=()
if $all; then
  for u in "${units[@]}"; do chosen[$u]=1; done
  for source in "${!batches_of[@]}"; do name_checked[$source]=1; done
else
  map_includes
  alone=()
  for f in "${files[@]}"; do
    [ -f "$f" ] || { echo "no such file: $f" >&2; exit 2; }
    while read -r source; do
      for u in ${batches_of[$source]:-}; do chosen[$u]=1; done
      if [[ $f == *.cpp && -z ${batches_of[$source]:-} ]]; then alone+=("$f"); fi
    done < <(sources_of "$f")
    if [[ $f == *.cpp && -n ${batches_of[$(realpath "$f")]:-} ]]; then name_checked[$(realpath "$f")]=1; fi
  done
  if ((${#alone[@]})); then
    echo "compiled alone, in no batch: ${alone[*]}"
  fi
fi

# The whole module: for every target holding a source to check, the
# file-local names of all its batched sources, and the pairs of a source to
# check and another source that define the same name ("A B name..." lines,
# A before B in batch order). Each pair becomes a unit of the two files.
mapfile -t ordered < <(printf '%s\n' "${units[@]}" | sort -V)
declare -A target_sources=()
for u in "${ordered[@]}"; do
  target_sources[${u%/Unity/*}]+=$(sed -n 's|^#include "\(.*\)"$|\1|p' "$u")$'\n'
done
pairs=()
if ((${#name_checked[@]})); then
  pair_folder=$tree/batch-pairs
  rm -rf "$pair_folder"
  mkdir -p "$pair_folder"
  for target in "${!target_sources[@]}"; do
    mapfile -t sources < <(printf '%s' "${target_sources[$target]}")
    wanted=()
    for source in "${sources[@]}"; do [ -n "${name_checked[$source]:-}" ] && wanted+=("$source"); done
    ((${#wanted[@]})) || continue
    names=$(scripts/file_local_names.sh "${sources[@]}") || exit 2
    for template in "${ordered[@]}"; do [[ $template == "$target"/Unity/* ]] && break; done
    while IFS=$'\t' read -r a b shared; do
      shared=$(sed 's/, /\n/g' <<<"$shared" | sort | sed ':a;N;$!ba;s/\n/, /g')
      n=${#pairs[@]}
      printf '#include "%s"\n#include "%s"\n' "$a" "$b" >"$pair_folder/pair_$n.cxx"
      pairs+=("$pair_folder/pair_$n.cxx"$'\t'"$template"$'\t'"$shared")
    done < <(awk -F'\t' -v wanted="$(printf '%s\n' "${wanted[@]}")" -v order="$(printf '%s\n' "${sources[@]}")" '
      BEGIN {
        k = split(order, list, "\n"); for (i = 1; i <= k; ++i) rank[list[i]] = i
        k = split(wanted, list, "\n"); for (i = 1; i <= k; ++i) if (list[i] != "") check[list[i]] = 1
      }
      { file = $3; sub(/:[0-9]+$/, "", file)
        if (!((file, $1) in seen)) { seen[file, $1] = 1; definers[$1] = definers[$1] file "\n" } }
      END {
        for (name in definers) {
          k = split(definers[name], list, "\n")
          for (i = 1; i < k; ++i) for (j = 1; j < k; ++j) {
            if (i == j || !(list[i] in check) || ((list[j] in check) && rank[list[j]] < rank[list[i]])) continue
            a = rank[list[i]] < rank[list[j]] ? list[i] : list[j]
            b = rank[list[i]] < rank[list[j]] ? list[j] : list[i]
            shared[a "\t" b] = shared[a "\t" b] ", " name
          }
        }
        for (pair in shared) print pair "\t" substr(shared[pair], 3)
      }' <<<"$names")
  done
fi

if ((${#chosen[@]} + ${#pairs[@]} == 0)); then
  echo "no batch to check"
  exit 0
fi

# Checks one unit, with the compile command of a batch of its target made to
# check syntax alone: no launcher, no object or dependency file, and a
# precompiled header that does not fit is read as text instead of failing.
# A batch: "UNIT"; a pair of sources: "UNIT<TAB>BATCH<TAB>NAMES".
check_unit() {
  local unit template shared object command
  IFS=$'\t' read -r unit template shared <<<"$1"
  object=${template:-$unit}
  object=${object#"$tree"/}.o
  command=$(cd "$tree" && ninja -t commands -s "$object") || return 1
  command=${command#ccache }
  command=$(sed -E 's/ -Winvalid-pch//; s/ -MD -MT [^ ]+ -MF [^ ]+//; s/ -o [^ ]+ -c / -fsyntax-only /' <<<"$command")
  command="${command% *} $(realpath "$unit")"
  local held
  held=$(sed -n 's|^#include "'"$root"'/\(.*\)"$|\1|p' "$unit")
  if ! output=$(cd "$tree" && eval "$command" 2>&1); then
    if [ -n "$template" ]; then
      echo "== clash: $(echo $held | sed 's/ / and /') both define $shared, and fail in one batch:"
    else
      echo "== batch ${object%.o} fails; it holds:"
      sed 's/^/     /' <<<"$held"
    fi
    echo "$output"
    return 1
  fi
  # Operators and GoogleTest's printers are overloaded for their types on
  # purpose; any other name shared is worth one of its own.
  shared=$(sed -E 's/(^|, )([A-Za-z_0-9:]*::)?(operator[^,]*|PrintTo)(, |$)/\1/g; s/(^|, )([A-Za-z_0-9:]*::)?(operator[^,]*|PrintTo)(, |$)/\1/g; s/, $//' <<<"$shared")
  if [ -n "$template" ] && [ -n "$shared" ]; then
    echo "warning: $(echo $held | sed 's/ / and /') both define $shared (they compile in one batch, as overloads or a repeated declaration; names of their own keep a call from reaching the other file's)"
  fi
}
export -f check_unit
export tree root

failed=0
{ printf '%s\n' "${!chosen[@]}" | sort; printf '%s\n' "${pairs[@]}"; } | grep -v '^$' |
  xargs -d '\n' -P "$jobs" -I{} bash -c 'check_unit "$1"' _ {} || failed=1

ms=$((($(date +%s%N) - start) / 1000000))
took="$((ms / 1000)).$((ms % 1000 / 100)) s"
checked="${#chosen[@]} batches, ${#pairs[@]} pairs of sources sharing a file-local name"
if ((failed)); then
  echo "batch check: a batch or a pair fails ($checked checked, $took)"
  exit 1
fi
echo "batch check: $checked compile ($took)"
