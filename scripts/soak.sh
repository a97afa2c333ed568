#!/usr/bin/env bash
# Builds Trikolan and drives its window through 3,000 actions of a user, most of them
# pastes, some bursts of typed digits past the fields' bound, on an X server of its own;
# prints the resident memory after the first 100 actions and at the end, and fails when
# the end lies more than 10 % above, or when a box opened over another.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default --target soak

tests/support/with-x.sh build/default/bench/soak
