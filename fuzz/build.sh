#!/usr/bin/env bash
# Builds every libFuzzer target of this folder (each fuzz_*.cpp) with clang++
# (fuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) into fuzz/out/,
# against the system's QtCore and GeographicLib.
#
# Every source of store/ and calc/ (with the points' order and an import's
# plan from points/, and the map data decoder) is compiled once, instrumented, into one
# static library that each target links against: the linker takes what a
# target needs, so a target keeps building when store/ or calc/ gains a file
# or a dependency between them.
#
# FUZZ_TARGETS, when set, names the targets to build (default: all).
# FUZZ_BUILD_DIR chooses the output folder (default: fuzz/out).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
out="${FUZZ_BUILD_DIR:-$here/out}"
mkdir -p "$out/objects"

cxx="${CXX_FUZZ:-clang++}"
sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
common=(-std=c++20 -O1 -g -fPIC -fno-omit-frame-pointer "${sanitizers[@]}"
        -Wall -Wextra -Wpedantic -Werror)
read -r -a qt_flags <<< "$(pkg-config --cflags Qt6Core)"
read -r -a qt_libs <<< "$(pkg-config --libs Qt6Core)"
read -r -a geo_flags <<< "$(pkg-config --cflags geographiclib)"
read -r -a geo_libs <<< "$(pkg-config --libs geographiclib)"
includes=(-I"$root/store" -I"$root/points" -I"$root/calc" -I"$root/map")

# The targets: every fuzz_*.cpp, or those FUZZ_TARGETS names.
targets=()
for source in "$here"/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    if [[ -z "${FUZZ_TARGETS:-}" || " $FUZZ_TARGETS " == *" $name "* ]]; then
        targets+=("$name")
    fi
done
if [[ -n "${FUZZ_TARGETS:-}" ]]; then
    for name in $FUZZ_TARGETS; do
        [[ -f "$here/$name.cpp" ]] || { echo "no fuzz target $name in $here" >&2; exit 2; }
    done
fi

# The library: store/ and calc/, compiled with coverage for the fuzzer. calc
# keeps its own flag (no fused multiply-add), so the figures are those of the
# program. An object is compiled again when its source or a header is newer.
# Compiled FUZZ_JOBS at a time (default: the number of processors).
newest_header="$(find "$root/store" "$root/points" "$root/calc" "$root/map" -name '*.h' -printf '%T@\n' | sort -n | tail -1)"
jobs_max="${FUZZ_JOBS:-$(nproc)}"
objects=()
running=()
failed=0
for source in "$root"/store/*.cpp "$root"/points/pointorder.cpp "$root"/points/exchangeplan.cpp \
    "$root"/calc/*.cpp "$root"/map/mapdata.cpp; do
    part="$(basename "$(dirname "$source")")"
    object="$out/objects/$part-$(basename "$source" .cpp).o"
    objects+=("$object")
    if [[ -f "$object" ]]; then
        built="$(stat -c %Y "$object")"
        changed="$(stat -c %Y "$source")"
        if (( built > changed && built > ${newest_header%.*} )); then
            continue
        fi
    fi
    extra=()
    [[ "$part" == calc ]] && extra=(-ffp-contract=off "${geo_flags[@]}")
    echo "compiling $part/$(basename "$source")"
    rm -f "$object"
    "$cxx" "${common[@]}" -fsanitize=fuzzer-no-link "${extra[@]}" "${includes[@]}" "${qt_flags[@]}" \
        -c "$source" -o "$object" &
    running+=("$!")
    if (( ${#running[@]} >= jobs_max )); then
        wait "${running[0]}" || failed=1
        running=("${running[@]:1}")
    fi
done
for pid in "${running[@]}"; do
    wait "$pid" || failed=1
done
if (( failed )); then
    echo "a source of store/ or calc/ did not compile for the fuzz targets" >&2
    exit 1
fi
library="$out/libpelvaro-fuzz.a"
rm -f "$library"
ar qc "$library" "${objects[@]}"
ranlib "$library"

for target in "${targets[@]}"; do
    echo "building $target"
    "$cxx" "${common[@]}" -fsanitize=fuzzer "${includes[@]}" "${qt_flags[@]}" \
        "$here/$target.cpp" "$library" "${qt_libs[@]}" "${geo_libs[@]}" -lsqlite3 -o "$out/$target"
done
