#!/usr/bin/env bash
# travix-datagram writes LF line ends on every platform, on standard output
# and standard error alike, so that its output compares equal to the same
# run's on Linux and reads back through $(...) unchanged. The bytes are
# looked at: CMake's own runs drop a CR before a regular expression sees it.
#   line_ends.sh TOOL INPUT
# INPUT: lines with a datagram and a line that is none.
set -uo pipefail
tool=$1
input=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

"$tool" decode <"$input" >"$scratch/out" 2>"$scratch/err"
"$tool" encode MRES=16 TOFF=4 >"$scratch/encoded" 2>&1
for file in out err encoded; do
    if [[ ! -s $scratch/$file ]]; then
        echo "FAIL: nothing written to $file" >&2
        failures=$((failures + 1))
    elif grep -q $'\r' "$scratch/$file"; then
        echo "FAIL: $file holds a CR:" >&2
        od -c "$scratch/$file" | head -5 >&2
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
