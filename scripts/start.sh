#!/usr/bin/env bash
# Builds Trikolan alone, with only what that needs, and starts it on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
cmake --preset program >/dev/null
cmake --build --preset program
exec build/program/app/trikolan
