#!/usr/bin/env bash
# Builds qelvar with its tests and runs every test. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh" -DQELVAR_WERROR=ON ${CMAKE_ARGS:-}
export QT_QPA_PLATFORM=offscreen
# A selection that finds no test is an error, never a silent pass.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "${JOBS:-2}" "$@"
