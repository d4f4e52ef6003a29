#!/usr/bin/env bash
# Checks that every C++ source of the repository follows .clang-format; prints
# the places that do not and fails. Fix them with: scripts/check-format.sh --fix
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
formatter=clang-format-14
mapfile -d '' sources < <(git ls-files -z -- '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
    "$formatter" -i "${sources[@]}"
    exit 0
fi
if ! "$formatter" --dry-run --Werror "${sources[@]}"; then
    echo "error: these sources do not follow .clang-format; scripts/check-format.sh --fix formats them" >&2
    exit 1
fi
echo "Formatting: ${#sources[@]} sources follow .clang-format"
