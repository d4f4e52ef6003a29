#!/usr/bin/env bash
# Every command of travix-datagram, and --help, on a standard output that
# refuses its bytes: a full device and a pipe whose reader has gone. A full
# device must end with status 5 and say why; a reader that has gone (| head)
# ends the tool quietly with status 0, and not by SIGPIPE (status 141): no
# message on the output, though the input's own messages may still be said.
#   broken_output.sh TOOL INPUT REGISTER_FILE
set -uo pipefail
tool=$1
input=$2
register_file=$3
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One row per command: its arguments, and what it reads: INPUT, the
# REGISTER_FILE or nothing.
rows=(
    "decode|input"
    "decode --json|input"
    "decode --changes|input"
    "encode TOFF=3|no"
    "encode --register-file TOFF=3|no"
    "header|registers"
    "current --rsense 0.33 --rms 0.5|no"
    "--help|no"
    "--version|no"
)

# Messages on the input (line 4 of INPUT is no datagram) may come first:
# standard error, apart from standard output, does not wait for it. The last
# line says why the output failed, and only it.
check() {
    local what=$1 status=$2 err=$3 reason=$4
    local failure="travix-datagram: cannot write to standard output: $reason"
    local before=${err%"$failure"}
    if [[ $status != 5 || $err != *"$failure" || $before == *"cannot write"* ]]; then
        echo "FAIL: $what: status $status, standard error: $err" >&2
        failures=$((failures + 1))
    fi
}

for row in "${rows[@]}"; do
    IFS='|' read -r args reads <<<"$row"
    read -ra argv <<<"$args"
    source=/dev/null
    [[ $reads == input ]] && source=$input
    [[ $reads == registers ]] && source=$register_file

    err=$("$tool" "${argv[@]}" <"$source" 2>&1 >/dev/full)
    check "$args > /dev/full" $? "$err" "No space left on device"

    # The reader quits at once; the tool starts writing after it has gone.
    { sleep 0.2; "$tool" "${argv[@]}" <"$source" 2>"$scratch/err"; echo $? >"$scratch/status"; } | :
    status=$(<"$scratch/status")
    if [[ $status != 0 ]] || grep -q "cannot write" "$scratch/err"; then
        echo "FAIL: $args | (closed): status $status, standard error: $(<"$scratch/err")" >&2
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
