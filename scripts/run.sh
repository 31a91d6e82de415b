#!/usr/bin/env bash
# Builds qelvar and starts it. Without a supported keyboard plugged in, it runs against the
# built-in virtual keyboard so that the whole program can be seen and tried.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin=${BUILD_DIR:-$root/build}/bin

args=("$@")
if ! "$bin/qelvarctl" list >/dev/null 2>&1; then
    echo "No supported keyboard found: starting with the virtual keyboard (demo mode)."
    args=(--virtual "${args[@]}")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running on a virtual X server (xvfb-run)."
    exec xvfb-run -a "$bin/qelvar" "${args[@]}"
fi
exec "$bin/qelvar" "${args[@]}"
