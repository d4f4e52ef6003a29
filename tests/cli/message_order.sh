#!/usr/bin/env bash
# Messages on standard error keep their place among decode's results where
# both go to one file ("2>&1"), and the results are the same where they go
# apart, when the output keeps filling its block past the messages.
#   message_order.sh TOOL INPUT
# INPUT: a datagram, a line that is none, and a datagram after it.
set -uo pipefail
tool=$1
input=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

"$tool" decode <"$input" >"$scratch/both" 2>&1
"$tool" decode <"$input" >"$scratch/out" 2>"$scratch/err"

message=$(grep -n '^travix-datagram: standard input line 4:' "$scratch/both" | cut -d: -f1)
before=$(grep -n '^03FFFF: ' "$scratch/both" | cut -d: -f1)
after=$(grep -n '^04FFFF: ' "$scratch/both" | cut -d: -f1)
if [[ -z $message || -z $before || -z $after ]] || ((before > message || message > after)); then
    echo "FAIL: in one file, the message on line 4 is not between the results of lines 3 and 5:" >&2
    cat "$scratch/both" >&2
    failures=$((failures + 1))
fi
if ! diff <(grep -v '^travix-datagram: ' "$scratch/both") "$scratch/out" >&2; then
    echo "FAIL: the results differ when standard error goes apart" >&2
    failures=$((failures + 1))
fi
if ! diff <(grep '^travix-datagram: ' "$scratch/both") "$scratch/err" >&2; then
    echo "FAIL: the messages differ when standard error goes apart" >&2
    failures=$((failures + 1))
fi
exit $((failures > 0))
