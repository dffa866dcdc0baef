#!/usr/bin/env bash
# Builds the fuzz targets, then runs each one for the given number of seconds
# (default 60) from the committed seed corpus, one after the other, once for
# each random seed in FUZZ_SEEDS (default "0": a seed of libFuzzer's own
# choosing). New inputs go to fuzz/out/corpus-<target>/, crashes to fuzz/out/.
# FUZZ_TARGETS chooses the targets (default: all).
# Usage: [FUZZ_SEEDS="1 2"] [FUZZ_TARGETS=fuzz_records] fuzz/run.sh [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:-60}"
read -r -a random_seeds <<< "${FUZZ_SEEDS:-0}"
out="${FUZZ_BUILD_DIR:-$here/out}"

bash "$here/build.sh"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/../tools/lsan.supp"

status=0
read -r -a targets <<< "${FUZZ_TARGETS:-fuzz_records fuzz_number fuzz_pointfile fuzz_exchange_csv fuzz_exchange_gpx}"
for target in "${targets[@]}"; do
    seeds="$here/corpus/${target#fuzz_}"
    work="$out/corpus-$target"
    mkdir -p "$work"
    for seed in "${random_seeds[@]}"; do
        echo "== $target for ${seconds}s, seed $seed"
        nice -n 19 "$out/$target" -max_total_time="$seconds" -seed="$seed" \
            -max_len=4096 -artifact_prefix="$out/" -print_final_stats=1 \
            "$work" "$seeds" || status=1
    done
done
exit $status
