#!/usr/bin/env bash
# Installs what is missing, builds, prepares the resources and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/bin/brevonia "$@"
