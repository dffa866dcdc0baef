#!/usr/bin/env bash
# Installs the Debian 12 packages that Pelvaro needs to build, run and test,
# only those that are missing. Quick when everything is already there.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
    libqt6printsupport6 qt6-translations-l10n
    libgeographiclib-dev qt6-charts-dev libqt6charts6 libqt6opengl6-dev
    # the club's database
    libsqlite3-dev
    # fonts: Liberation Mono stands in for Courier New, Liberation Sans for MS Sans Serif and Arial
    fonts-liberation fontconfig
    # tests, benchmarks and fuzzing
    libbenchmark-dev clang libclang-rt-14-dev
    # the code's format, checked by the test command: clang-format 14, pinned
    clang-format-14
    xvfb xauth poppler-utils imagemagick libxml2-utils
    # packaging and its checks
    dpkg-dev file desktop-file-utils appstream man-db
    # printing through a real queue (integration test)
    cups cups-client cups-bsd printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installation des paquets manquants : ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
