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
         "$store/checkedsave.cpp" "$store/filereasons.cpp" "$store/fileguard.cpp"
         "$store/releasepoint.cpp")

# FUZZ_TARGETS, when set, names the targets to build (default: all).
wanted() { [[ -z "${FUZZ_TARGETS:-}" || " $FUZZ_TARGETS " == *" $1 "* ]]; }

for target in fuzz_records fuzz_number fuzz_pointfile; do
    wanted "$target" || continue
    echo "building $target"
    "$cxx" "${flags[@]}" -I"$here/../store" \
        "$here/$target.cpp" "${sources[@]}" \
        "${qt[@]}" -o "$out/$target"
done

# The exchange readers also need the CSV dialect, the checked save and the
# loft's type (header only) from calc.
exchange_sources=("${sources[@]}" "$here/../store/csv.cpp"
                  "$here/../store/exchangecoords.cpp" "$here/../store/exchangeread.cpp"
                  "$here/../store/exchangeplan.cpp" "$here/../store/exchangewrite.cpp")
for target in fuzz_exchange_csv fuzz_exchange_gpx; do
    wanted "$target" || continue
    echo "building $target"
    "$cxx" "${flags[@]}" -I"$here/../store" -I"$here/../calc" \
        "$here/$target.cpp" "${exchange_sources[@]}" \
        "${qt[@]}" -o "$out/$target"
done
