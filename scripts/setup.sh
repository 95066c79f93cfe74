#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. Quiet when all is there already.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-tools-dev qt6-tools-dev-tools
          qt6-l10n-tools qt6-multimedia-dev libplist-dev libicu-dev libgtest-dev libgmock-dev
          libbenchmark-dev python3 clang xvfb xauth dbus-daemon
          libpugixml-dev libfontconfig-dev
          modemmanager-dev python3-dbus python3-dbusmock
          desktop-file-utils
          xdotool)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "setup: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
