#!/usr/bin/env bash
# Installs the Debian 12 packages Kestrel needs to build, test and run.
# Only packages that are missing are installed; run as root or with sudo.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libglx-dev fontconfig
    clang libclang-rt-14-dev clang-format
    xvfb xauth xdotool x11-utils imagemagick poppler-utils twm dbus-daemon dbus-bin
    fonts-liberation2 locales libfontconfig-dev libx11-dev libxdamage-dev
    qt6-svg-dev fonts-liberation fonts-dejavu-extra
    cups printer-driver-cups-pdf cups-client cups-bsd valgrind
    tesseract-ocr
    desktop-file-utils libxml2-utils shared-mime-info xdg-utils libfile-mimeinfo-perl man-db file
    dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, so the tests can show that design files never take one.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
