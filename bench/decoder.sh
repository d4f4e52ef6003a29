#!/usr/bin/env bash
# Speed of the protocol decoder. Builds the release configuration, writes a
# capture of N random transfers (default 100,000; 24-bit frames, SPI mode 0,
# MOSI and MISO) with the tests' capture writer, saves it as a sigrok session,
# and times, R times each (default 5), taking turns:
#   sigrok-cli -i S.sr -P spi:... -A spi=mosi-transfer:miso-transfer   (spi alone)
#   sigrok-cli -i S.sr -P spi:...,travix -A travix                    (spi,travix)
#   sigrok-cli -i S.sr -P spi:...,travix -A travix=write:reply        (two lines)
# each printing what a user reads, to /dev/null. The last decodes as much as
# the second (every field and flag is still put) but prints two lines a
# transfer, as spi alone does, so that it shows the decoder's cost without
# sigrok-cli's printing of nine more lines. Prints the machine's load average
# before and after, the medians and minimums of wall and CPU time, the
# ratios to spi alone and the median of each round's ratio. Then it runs
# spi alone and spi,travix R times at once on one processor and prints the
# median of those rounds' ratios of CPU time, which the processor's changing
# speed moves far less. Other work on the machine moves single times by a
# quarter and more; with I given, it also counts the instructions of spi
# alone and spi,travix on a capture of I transfers under callgrind
# (valgrind), which other work cannot move (about 4 minutes for I = 5000).
#
# Usage: bench/decoder.sh [N] [R] [I]
# The build goes to build/release, or to TRAVIX_BENCH_BUILD_DIR when set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TRAVIX_BENCH_BUILD_DIR:-$root/build/release}
count=${1:-100000}
runs=${2:-5}
counted=${3:-0}
if [[ ! $count =~ ^[1-9][0-9]*$ || ! $runs =~ ^[1-9][0-9]*$ || ! $counted =~ ^[0-9]+$ ]]; then
    echo "usage: bench/decoder.sh [N] [R] [I]   (N transfers, default 100000; R runs," \
        "default 5; I transfers counted under callgrind, default 0: none)" >&2
    exit 2
fi
if ((counted)) && ! command -v valgrind >/dev/null; then
    echo "bench/decoder.sh: counting instructions needs valgrind" >&2
    exit 2
fi

"$root/scripts/ensure-packages.sh"
cmake --preset release -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target travix_decoder travix_spi_capture_tool >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/tests/decoder/travix_spi_capture" --bits 24 --random "$count" >"$work/capture.vcd"
sigrok-cli -i "$work/capture.vcd" -I vcd -o "$work/capture.sr"
rm "$work/capture.vcd"

export SIGROKDECODE_DIR=$build_dir/sigrok-decoders
spi="spi:clk=clk:mosi=mosi:miso=miso:cs=cs"
alone="sigrok-cli -i '$work/capture.sr' -P $spi -A spi=mosi-transfer:miso-transfer"
stacked="sigrok-cli -i '$work/capture.sr' -P $spi,travix -A travix"
twolines="sigrok-cli -i '$work/capture.sr' -P $spi,travix -A travix=write:reply"
# The decoder compiled once, as an installed one is.
bash -c "$stacked" >/dev/null 2>&1

# "WALL CPU" seconds of one command, its output to /dev/null.
seconds() {
    local TIMEFORMAT='%R %U %S'
    { time bash -c "$1 >/dev/null 2>&1"; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

median() {
    sort -n | awk '{ value[NR] = $1 }
        END { printf "%.3f", NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

minimum() {
    sort -n | head -1
}

load() {
    cut -d' ' -f1-3 /proc/loadavg
}

load_before=$(load)
: >"$work/alone.times"
: >"$work/stacked.times"
: >"$work/twolines.times"
for ((round = 1; round <= runs; round++)); do
    if ((round % 2)); then
        seconds "$alone" >>"$work/alone.times"
        seconds "$stacked" >>"$work/stacked.times"
        seconds "$twolines" >>"$work/twolines.times"
    else
        seconds "$twolines" >>"$work/twolines.times"
        seconds "$stacked" >>"$work/stacked.times"
        seconds "$alone" >>"$work/alone.times"
    fi
done

printf '%d transfers of 24 bits, %d runs each; load average %s before, %s after\n' \
    "$count" "$runs" "$load_before" "$(load)"
printf '  %-40s %17s %17s\n' "" "wall (s)" "CPU (s)"
printf '  %-40s %8s %8s %8s %8s\n' "" median minimum median minimum
for name in alone stacked twolines; do
    case $name in
    alone) label="spi alone" ;;
    stacked) label="spi,travix" ;;
    *) label="spi,travix, writes and replies printed" ;;
    esac
    printf '  %-40s %8s %8s %8s %8s\n' "$label" \
        "$(cut -d' ' -f1 "$work/$name.times" | median)" \
        "$(cut -d' ' -f1 "$work/$name.times" | minimum)" \
        "$(cut -d' ' -f2 "$work/$name.times" | median)" \
        "$(cut -d' ' -f2 "$work/$name.times" | minimum)"
done
# ratio NAME FIELD STATISTIC: NAME's statistic of a time over spi alone's.
ratio() {
    awk -v a="$(cut -d' ' -f"$2" "$work/$1.times" | $3)" \
        -v b="$(cut -d' ' -f"$2" "$work/alone.times" | $3)" 'BEGIN { printf "%.2f", a / b }'
}
printf 'Ratio spi,travix / spi alone: %s wall, %s CPU (medians; minimums %s, %s; guard: at most 1.30)\n' \
    "$(ratio stacked 1 median)" "$(ratio stacked 2 median)" \
    "$(ratio stacked 1 minimum)" "$(ratio stacked 2 minimum)"
# The ratio of each round's pair, taken next to each other: work elsewhere on
# the machine moves both alike, which a ratio of medians over the whole series
# does not cancel. FIELD is 1 for wall time, 2 for CPU time.
pair_ratios() {
    paste -d' ' <(cut -d' ' -f"$2" "$work/$1.times") <(cut -d' ' -f"$2" "$work/alone.times") |
        awk '{ printf "%.4f\n", $1 / $2 }'
}
printf 'Ratio of each round (spi,travix / spi alone, run next to each other): median %s wall, %s CPU; from %s to %s wall\n' \
    "$(pair_ratios stacked 1 | median)" "$(pair_ratios stacked 2 | median)" \
    "$(pair_ratios stacked 1 | minimum | xargs printf '%.3f')" \
    "$(pair_ratios stacked 1 | sort -n | tail -1 | xargs printf '%.3f')"
printf 'Ratio with two lines a transfer printed on both sides: %s wall, %s CPU (medians)\n' \
    "$(ratio twolines 1 median)" "$(ratio twolines 2 median)"

# Both at once on one processor, R rounds: the scheduler hands it to each in
# turn, a few milliseconds at a time, so both run at whatever speed the
# processor has then, which on a shared virtual machine moves by a quarter
# from one run to the next. Each one's CPU time is its own. spi alone beside
# itself gives 1.01 to 1.02 this way; the two do share the processor's
# caches, which may cost the larger of them more than running alone would.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
# CPU seconds of one command on that processor, its output to /dev/null.
cpu_on_one() {
    local TIMEFORMAT='%U %S'
    { time taskset -c "$cpu" bash -c "$1 >/dev/null 2>&1"; } 2>&1 | awk '{ printf "%.3f\n", $1 + $2 }'
}
: >"$work/together.ratios"
for ((round = 1; round <= runs; round++)); do
    cpu_on_one "$alone" >"$work/together.alone" &
    cpu_on_one "$stacked" >"$work/together.stacked" &
    wait
    paste -d' ' "$work/together.stacked" "$work/together.alone" |
        awk '{ printf "%.4f %.3f %.3f\n", $1 / $2, $2, $1 }' >>"$work/together.ratios"
done
printf 'Both at once on processor %s, %d rounds: spi,travix / spi alone in CPU time, median %s' \
    "$cpu" "$runs" "$(cut -d' ' -f1 "$work/together.ratios" | median)"
printf ' (from %s to %s; guard: at most 1.30)\n' \
    "$(cut -d' ' -f1 "$work/together.ratios" | minimum | xargs printf '%.3f')" \
    "$(cut -d' ' -f1 "$work/together.ratios" | sort -n | tail -1 | xargs printf '%.3f')"
printf '  round %d: spi alone %s s, spi,travix %s s of CPU\n' \
    $(awk '{ print NR, $2, $3 }' "$work/together.ratios")

if ((counted)); then
    "$build_dir/tests/decoder/travix_spi_capture" --bits 24 --random "$counted" >"$work/counted.vcd"
    sigrok-cli -i "$work/counted.vcd" -I vcd -o "$work/counted.sr"
    # Instructions of sigrok-cli on that capture under callgrind (user space
    # only: the kernel's part of each write is not counted). Python's string
    # hashes are seeded alike, or the counts move by half a percent.
    instructions() {
        PYTHONHASHSEED=0 valgrind --tool=callgrind --callgrind-out-file=/dev/null \
            sigrok-cli -i "$work/counted.sr" "$@" 2>&1 >/dev/null |
            awk '/ refs:/ { gsub(",", "", $NF); print $NF }'
    }
    alone_count=$(instructions -P "$spi" -A spi=mosi-transfer:miso-transfer)
    stacked_count=$(instructions -P "$spi,travix" -A travix)
    awk -v a="$alone_count" -v s="$stacked_count" -v n="$counted" 'BEGIN {
        printf "Instructions on %d transfers: spi alone %.0f, spi,travix %.0f a transfer: ratio %.3f\n",
            n, a / n, s / n, s / a }'
fi
