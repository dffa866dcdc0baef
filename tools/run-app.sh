#!/usr/bin/env bash
# Installs what is missing, builds Pelvaro and starts it in the folder from
# which this script was called: the file distgen is read and written there.
set -euo pipefail
here="$PWD"
cd "$(dirname "$0")/.."
repo="$PWD"

bash tools/install-deps.sh

cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELVARO_BENCH=OFF >/dev/null
cmake --build build/app -j "$(nproc)" --target pelvaro

cd "$here"
exec "$repo/build/app/app/pelvaro"
