#!/usr/bin/env bash
# Loads the generated completion into bash and asks it what it offers, with
# the words as bash splits them (at "=" too), and has the tool read back every
# value it offers for a list.
set -euo pipefail
shopt -s extglob
source "$1"
tool=$2

# What the completion offers for the words, the last one under the cursor,
# one per line.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _travix_datagram
    if ((${#COMPREPLY[@]} > 0)); then printf '%s\n' "${COMPREPLY[@]}"; fi
}
# The offers on one line.
offered() { offers "$@" | paste -sd ' ' -; }
fail() { echo "FAIL: $*" >&2; exit 1; }
expect() {
    local wanted=$1
    shift
    local got
    got=$(offered "$@")
    [[ $got == "$wanted" ]] || fail "$*: offers '$got', not '$wanted'"
}

cd "$(mktemp -d)"
touch capture.txt motor.travix
trap 'rm -r "$PWD"' EXIT

expect "decode" travix-datagram de
expect "encode" travix-datagram help en
expect "--changes --csv" travix-datagram decode --c
expect "--from --from-file" travix-datagram encode --from
expect "CHOPCONF" travix-datagram encode CHOP

# Setting names after a register, in any case, then without one.
expect "TOFF=" travix-datagram encode CHOPCONF TO
expect "TOFF=" travix-datagram encode chopconf to
expect "TBL= TOFF= TFD=" travix-datagram encode CHOPCONF T
expect "CbChopConfTbl=" travix-datagram encode CHOPCONF CbChopConfT
expect "SGCSCONF SGT=" travix-datagram encode --from-file CHOPCONF SG
expect "TOFF=" travix-datagram encode --from 0x8 CHOPCONF TO
expect "SGCSCONF SGT=" travix-datagram encode SG
expect "SGT=" travix-datagram encode MRES=16 SG
expect "PHA= PHB=" travix-datagram encode DRVCTRL PH
expect "" travix-datagram encode SMARTEN TO

# Values, after bash split the word at "=" and in one word.
expect "16 24 36 54" travix-datagram encode CHOPCONF TBL =
expect "36" travix-datagram encode CHOPCONF TBL = 3
expect "TBL=16 TBL=24 TBL=36 TBL=54" travix-datagram encode CHOPCONF TBL=
expect "Fullstep" travix-datagram encode MRES = f
expect "0 1" travix-datagram encode CheckChopConfRndTf =
expect '0\ -\ 3.2µs 1\ -\ 1.6µs 2\ -\ 1.25µs 3\ -\ 0.8µs' travix-datagram encode TS2G =
expect '2\ -\ 1.25µs' travix-datagram encode TS2G = '2\ '

# File names where a file is wanted, and only there.
expect "capture.txt" travix-datagram decode --input c
expect "capture.txt" travix-datagram decode --input = c
expect "motor.travix" travix-datagram encode --from-file m
expect "motor.travix" travix-datagram header m
expect "" travix-datagram header --prefix m
expect "" travix-datagram header --instance m
expect "" travix-datagram encode --instance m
expect "" travix-datagram decode m
expect "" travix-datagram current --rsense m

# Each value offered for a list (a setting that takes "#0"), as the shell
# passes it, selects the entry whose index it has. The coil-current form
# takes its four settings together, and none of them is a list.
lists=0
registers=$(offered travix-datagram encode "")
for register in $registers; do
    [[ $register == *= ]] && continue
    for setting in $(offered travix-datagram encode "$register" ""); do
        name=${setting%=}
        [[ $register == DRVCTRL && $name == @(PHA|CA|PHB|CB) ]] && continue
        "$tool" encode "$register" "$name=#0" >/dev/null 2>&1 || continue
        lists=$((lists + 1))
        mapfile -t values < <(offers travix-datagram encode "$register" "$name" =)
        ((${#values[@]} > 1)) || fail "no values for $register $name"
        for ((i = 0; i < ${#values[@]}; i++)); do
            eval "value=${values[i]}"
            by_value=$("$tool" encode "$register" "$name=$value" 2>&1) ||
                fail "$register $name=$value: $by_value"
            by_index=$("$tool" encode "$register" "$name=#$i" 2>&1)
            [[ $by_value == "$by_index" ]] || fail "$register $name=$value is not entry #$i"
        done
    done
done
((lists >= 10)) || fail "only $lists lists read back"
echo "bash completion ok ($lists lists read back)"
