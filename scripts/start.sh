#!/usr/bin/env bash
# Builds Trikolan and starts it on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target trikolan
exec build/default/app/trikolan
