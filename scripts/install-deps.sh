#!/usr/bin/env bash
# Installs what building, running and testing the calculator needs on Debian 12,
# printing each package it installs. Safe to run again: it installs only what
# is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins libgl-dev qt6-svg-dev
    fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n
    xvfb xauth imagemagick poppler-utils locales
    dpkg-dev file desktop-file-utils appstream libglib2.0-bin
    cups-daemon cups-client
    openbox xdotool dbus-x11 dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 libx11-dev
    clang libclang-rt-14-dev clang-format
    libboost-math-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is installed already"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
