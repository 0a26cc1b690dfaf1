#!/usr/bin/env bash
# Installs the Debian packages the build needs; runs no apt command when all are present.
# Usage: scripts/install-deps.sh [extra-package ...]
set -euo pipefail

packages=(
    qtbase5-dev
    libqt5serialport5-dev
    libqcustomplot-dev
    qttools5-dev
    qttools5-dev-tools
    # Google Benchmark for bench/.
    libbenchmark-dev
    # "Arial" metrics, Chinese glyphs and an X server for the form preview.
    fonts-liberation2
    fonts-wqy-zenhei
    # Qt's own texts (file dialogs, standard buttons) in Chinese.
    qttranslations5-l10n
    xvfb
    xauth
    # A window manager for the window-placement test under Xvfb: a real frame around the window.
    openbox
    cmake
    make
    g++
    # dpkg-shlibdeps finds the Debian package's dependencies for cpack.
    dpkg-dev
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
