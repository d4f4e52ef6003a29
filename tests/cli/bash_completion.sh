#!/usr/bin/env bash
# Loads the generated completion into bash and asks it what it offers.
set -euo pipefail
source "$1"
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _travix_datagram
    echo "${COMPREPLY[*]}"
}
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $(offers travix-datagram de) == "decode" ]] || fail "command: $(offers travix-datagram de)"
[[ $(offers travix-datagram decode --c) == "--changes --csv" ]] || fail "decode options"
[[ $(offers travix-datagram encode --from) == "--from --from-file" ]] || fail "encode options"
[[ $(offers travix-datagram encode CHOP) == "CHOPCONF" ]] || fail "register names"
[[ -n $(offers travix-datagram encode --from-file /) ]] || fail "file names"
echo "bash completion ok"
