#!/usr/bin/env bash
# The man page as man formats it: groff warns of nothing, and lexgrog, which
# builds the whatis database, reads its NAME. Each check is skipped where the
# machine lacks its program.
set -euo pipefail
page=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
    [[ -z $warnings ]] || fail "groff warns: $warnings"
fi
if command -v lexgrog >/dev/null; then
    whatis=$(lexgrog "$page")
    [[ $whatis == *'"travix-datagram - compose and decode '* ]] || fail "lexgrog reads: $whatis"
fi
echo "man page ok"
