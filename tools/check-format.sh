#!/usr/bin/env bash
# Fails, naming them, when C++ files of the project differ from what the
# project's .clang-format makes of them (clang-format 14, as installed by
# tools/install-deps.sh). "bash tools/check-format.sh --fix" formats them.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
if ! command -v "$format" >/dev/null; then
    echo "clang-format-14 manque : lancez tools/install-deps.sh." >&2
    exit 1
fi

# Every C++ file of the project, the build folders left out.
mapfile -t files < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)

if [ "${1:-}" = "--fix" ]; then
    "$format" -i "${files[@]}"
    exit 0
fi

differing=()
for f in "${files[@]}"; do
    if ! "$format" --dry-run -Werror "$f" >/dev/null 2>&1; then
        differing+=("$f")
    fi
done
if [ ${#differing[@]} -ne 0 ]; then
    echo "Ces fichiers ne suivent pas .clang-format (bash tools/check-format.sh --fix les corrige) :" >&2
    printf '  %s\n' "${differing[@]}" >&2
    exit 1
fi
echo "${#files[@]} fichiers au format."
