#!/usr/bin/env bash
# header --output in a make rule: the header is made from the register file;
# after the register file gets a bad line, make fails and the header keeps
# its old bytes and its old time, so that the next make tries again instead
# of taking a half-written header as up to date. A write that fails part way
# (a file size limit) leaves the old header too, and no other file.
#   output_file.sh TOOL REGISTER_FILE [windows]   (exit 77: skipped, without make)
# With "windows" (a Windows tool under wine) the file size limit is left out:
# Windows has none.
set -uo pipefail
tool=$(realpath "$1")
register_file=$2
windows=${3:-}
if ! command -v make >/dev/null; then
    echo "SKIP: make is not installed" >&2
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Every file in the folder but the rule's own, so that a temporary shows.
others() {
    (cd "$scratch" && ls -A | grep -v -x -e Makefile -e motor.travix -e regs.h -e expected.h)
}

cp "$register_file" "$scratch/motor.travix"
printf 'regs.h: motor.travix\n\t"%s" header --output $@ $<\n' "$tool" >"$scratch/Makefile"
"$tool" header "$register_file" >"$scratch/expected.h"

make -s -C "$scratch" >/dev/null 2>&1 || fail "make does not make regs.h"
cmp -s "$scratch/expected.h" "$scratch/regs.h" || fail "regs.h is not header's output"

# The header made long ago, the register file changed since.
touch -d 2000-01-01 "$scratch/regs.h"
made=$(stat -c %Y "$scratch/regs.h")
echo '0x12G' >>"$scratch/motor.travix"
for run in first second; do
    if err=$(make -C "$scratch" 2>&1); then
        fail "the $run make after a bad line succeeds: $err"
    fi
    [[ $err == *'"motor.travix" line '*': "0x12G" is not a datagram'* ]] ||
        fail "the $run make after a bad line does not say why: $err"
    cmp -s "$scratch/expected.h" "$scratch/regs.h" || fail "the $run failed make changed regs.h"
    [[ -z $(others) ]] || fail "the $run failed make left $(others)"
done
[[ $(stat -c %Y "$scratch/regs.h") == "$made" ]] || fail "the failed make touched regs.h"

if [[ $windows == windows ]]; then
    echo "SKIP: a write beyond the file size limit: Windows has no file size limit" >&2
    exit $((failures > 0))
fi
# With SIGXFSZ ignored, a write beyond the limit fails with EFBIG. Standard
# error goes into a pipe, which the limit does not cover.
cp "$register_file" "$scratch/motor.travix"
err=$( (
    ulimit -f 0
    trap '' XFSZ
    cd "$scratch" && "$tool" header --output regs.h motor.travix
    echo "status $?"
) 2>&1 | cat)
[[ $err == $'travix-datagram: cannot write "regs.h": File too large\nstatus 5' ]] ||
    fail "a write beyond the file size limit: $err"
cmp -s "$scratch/expected.h" "$scratch/regs.h" || fail "the failed write changed regs.h"
[[ -z $(others) ]] || fail "the failed write left $(others)"

exit $((failures > 0))
