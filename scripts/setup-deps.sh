#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing qelvar need, and any further
# packages named as arguments; packages that are already installed are left alone, and the
# package lists are refreshed at most once.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libhidapi-dev libsimpleini-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    # native file choosers on GNOME-like desktops and through the desktop portal
    qt6-gtk-platformtheme qt6-xdgdesktopportal-platformtheme
    # checks of the installed launcher and software-centre files; the Debian package
    desktop-file-utils appstream dpkg-dev file
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo=(sudo); else
        echo "setup-deps: need root to install: ${missing[*]}" >&2
        exit 1
    fi
fi
echo "setup-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
