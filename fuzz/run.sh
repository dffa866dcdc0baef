#!/usr/bin/env bash
# Builds the fuzz targets, then runs each one for the given number of seconds
# (default 60) from the committed seed corpus, one after the other. New inputs
# go to fuzz/out/corpus-<target>/, crashes to fuzz/out/.
# Usage: fuzz/run.sh [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$here/out}"

bash "$here/build.sh"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/../tools/lsan.supp"

status=0
for target in ${FUZZ_TARGETS:-fuzz_records fuzz_number fuzz_exchange_csv fuzz_exchange_gpx}; do
    seeds="$here/corpus/${target#fuzz_}"
    work="$out/corpus-$target"
    mkdir -p "$work"
    echo "== $target for ${seconds}s"
    nice -n 19 "$out/$target" -max_total_time="$seconds" \
        -max_len=4096 -artifact_prefix="$out/" -print_final_stats=1 \
        "$work" "$seeds" || status=1
done
exit $status
