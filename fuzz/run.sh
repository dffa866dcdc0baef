#!/usr/bin/env bash
# Builds the fuzz targets, then runs each one for the given number of seconds
# (default 60) from the committed seed corpus, one after the other, once for
# each random seed in FUZZ_SEEDS (default "0": a seed of libFuzzer's own
# choosing). New inputs go to fuzz/out/corpus-<target>/, crashes to fuzz/out/.
# FUZZ_TARGETS chooses the targets (default: every fuzz_*.cpp of this folder).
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
if [[ -n "${FUZZ_TARGETS:-}" ]]; then
    read -r -a targets <<< "$FUZZ_TARGETS"
else
    targets=()
    for source in "$here"/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
for target in "${targets[@]}"; do
    work="$out/corpus-$target"
    mkdir -p "$work"
    # A target without a committed seed corpus starts from nothing.
    corpora=("$work")
    seeds="$here/corpus/${target#fuzz_}"
    [[ -d "$seeds" ]] && corpora+=("$seeds")
    # A club database of a few pages needs more than the other files.
    max_len=4096
    [ "$target" = fuzz_clubdb ] && max_len=16384
    for seed in "${random_seeds[@]}"; do
        echo "== $target for ${seconds}s, seed $seed"
        nice -n 19 "$out/$target" -max_total_time="$seconds" -seed="$seed" \
            -max_len="$max_len" -artifact_prefix="$out/" -print_final_stats=1 \
            "${corpora[@]}" || status=1
    done
done
exit $status
