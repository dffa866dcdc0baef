#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ (fuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into fuzz/out/, against the system's QtCore.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${FUZZ_BUILD_DIR:-$here/out}"
mkdir -p "$out"

cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -Wpedantic -Werror)
qt=($(pkg-config --cflags --libs Qt6Core))

store="$here/../store"
sources=("$store/lieux.cpp" "$store/numbertext.cpp" "$store/cp1252.cpp"
         "$store/checkedsave.cpp" "$store/filereasons.cpp")

for target in fuzz_records fuzz_number; do
    echo "building $target"
    "$cxx" "${flags[@]}" -I"$here/../store" \
        "$here/$target.cpp" "${sources[@]}" \
        "${qt[@]}" -o "$out/$target"
done
