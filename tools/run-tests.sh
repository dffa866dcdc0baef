#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless, twice:
# a build with warnings as errors, then an AddressSanitizer + UBSan build.
# The first build also makes the Debian package and checks it; every fuzz
# target is built and run once on one input (the long runs are fuzz/run.sh's).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs=$(nproc)

echo "== Format: every C++ file as .clang-format says (clang-format 14) =="
bash tools/check-format.sh

echo "== Build with -Wall -Wextra -Wpedantic -Werror =="
cmake -S . -B build/werror -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELVARO_WERROR=ON >/dev/null
cmake --build build/werror -j "$jobs"
ctest --test-dir build/werror --output-on-failure -j "$jobs"

echo "== Fuzz targets: every one built, and run once on one input =="
FUZZ_BUILD_DIR="$PWD/build/fuzz" bash fuzz/smoke.sh

echo "== Debian package =="
cmake --build build/werror --target package
bash tools/check-package.sh build/werror

echo "== Build with AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELVARO_SANITIZE=ON -DPELVARO_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
