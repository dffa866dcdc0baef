#!/usr/bin/env bash
# Builds every fuzz target (fuzz/build.sh) and runs each one once, on one
# input: the first file of its seed corpus (fuzz/corpus/<name without
# "fuzz_">), or an empty input when it has none. A target that no longer
# builds, or that fails on that input, fails this script. The long runs are
# fuzz/run.sh's, never the test command's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${FUZZ_BUILD_DIR:-$here/out}"
export FUZZ_BUILD_DIR="$out"

bash "$here/build.sh"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/../tools/lsan.supp"

empty="$out/empty-input"
: > "$empty"
status=0
for source in "$here"/fuzz_*.cpp; do
    target="$(basename "$source" .cpp)"
    if [[ -n "${FUZZ_TARGETS:-}" && " $FUZZ_TARGETS " != *" $target "* ]]; then
        continue
    fi
    input="$empty"
    seeds="$here/corpus/${target#fuzz_}"
    if [[ -d "$seeds" ]]; then
        first="$(find "$seeds" -maxdepth 1 -type f | sort | head -1)"
        [[ -n "$first" ]] && input="$first"
    fi
    echo "== $target on ${input#"$here"/}"
    if ! "$out/$target" -artifact_prefix="$out/" "$input" > "$out/$target.smoke.log" 2>&1; then
        cat "$out/$target.smoke.log" >&2
        echo "$target failed on ${input#"$here"/}" >&2
        status=1
    fi
done
exit $status
