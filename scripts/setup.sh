#!/usr/bin/env bash
# Installs the Debian packages the project needs (when missing), then
# configures and builds one build tree, whole or only the target named:
#   scripts/setup.sh [--target TARGET] BUILD_DIR [cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."

target=()
if [ "${1:-}" = "--target" ]; then
  if (($# < 2)) || [ -z "$2" ]; then
    echo "setup.sh: --target needs the name of a target (--target play)" >&2
    exit 2
  fi
  target=(--target "$2")
  shift 2
fi

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libstb-dev
  libopenal-dev libopenal1 libvorbis-dev liblua5.1-0-dev libxxhash-dev
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
  xvfb xauth libxtst-dev
  universal-ctags  # scripts/check_batches.sh reads file-local names with it, scripts/list_calling_out_walks.sh functions
  clang  # scripts/check_clang.sh compiles every source with it, as the fuzz tree does
  libclang-rt-dev  # libFuzzer and clang's sanitizer runtimes, for scripts/fuzz.sh
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir" -j "${MARROW_JOBS:-$(nproc)}" "${target[@]}"
