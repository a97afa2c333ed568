#!/usr/bin/env bash
# Builds Trikolan and runs its benchmarks; each prints its ratios to a baseline measured
# in the same run. The window benchmarks run on an X server of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default --target calc_bench window_bench startup_bench handover_bench

build/default/bench/calc_bench "$@"
tests/support/with-x.sh build/default/bench/window_bench "$@"
tests/support/with-x.sh build/default/bench/startup_bench "$@"
tests/support/with-cups.sh tests/support/with-x.sh build/default/bench/handover_bench "$@"
