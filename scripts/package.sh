#!/usr/bin/env bash
# Builds the Debian package qelvar_<version>_<architecture>.deb into the repository folder:
# a release build installed under /usr, packed by CPack. Extra arguments go to cmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
build=${BUILD_DIR:-$root/build-deb}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DQELVAR_TESTS=OFF -DQELVAR_BENCH=OFF "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-2}"
rm -f "$build"/qelvar_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
for deb in "$build"/qelvar_*.deb; do
    cp "$deb" "$root/"
    echo "package: $root/$(basename "$deb")"
done
