#!/usr/bin/env bash
# Stream benchmark of travix-datagram. Builds the Release configuration,
# writes N random datagrams (default 1,000,000) from a fixed seed, once as
# datagram lines and once as the transfer lines of sigrok-cli's SPI decoder
# ("spi-1: 08 01 80"), and N transfers of both directions as sigrok-cli -l 4
# prints them (two lines each, the reply and the datagram), and runs
#   travix-datagram decode [--json] [--changes] < IN | cat > /dev/null
# beside
#   cat OUT | cat > /dev/null
# where OUT is the tool's own output for IN, R times each (default 7), taking
# turns. Prints the median times and their ratio for each input and command,
# and the machine's load average, then the tool's peak memory (maximum
# resident set) on IN and on ten times IN.
#
# Usage: bench/stream.sh [N] [R]
# The build goes to build/release, or to TRAVIX_BENCH_BUILD_DIR when set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TRAVIX_BENCH_BUILD_DIR:-$root/build/release}
count=${1:-1000000}
runs=${2:-7}
if [[ ! $count =~ ^[1-9][0-9]*$ || ! $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bench/stream.sh [N] [R]   (N datagrams, default 1000000; R runs, default 7)" >&2
    exit 2
fi

"$root/scripts/ensure-packages.sh"
cmake --preset release -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target travix-datagram random_datagrams peak_memory
tool=$build_dir/cli/travix-datagram

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/bench/random_datagrams" "$count" >"$work/in.datagrams"
"$build_dir/bench/random_datagrams" $((count * 10)) >"$work/in10.datagrams"
"$build_dir/bench/random_datagrams" --transfers "$count" >"$work/in.transfers"
"$build_dir/bench/random_datagrams" --transfers $((count * 10)) >"$work/in10.transfers"
"$build_dir/bench/random_datagrams" --conversation "$count" >"$work/in.conversation"
"$build_dir/bench/random_datagrams" --conversation $((count * 10)) >"$work/in10.conversation"

# Seconds of wall time of one shell command, read by the shell itself.
seconds() {
    local start=$EPOCHREALTIME
    bash -c "$1"
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}

median() {
    sort -n | awk '{ value[NR] = $1 }
        END { printf "%.3f", NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# The tool's peak resident set in KiB; standard input is the datagrams.
peak_kib() {
    local line
    line=$("$build_dir/bench/peak_memory" "$tool" "$@" 2>&1 >/dev/null | grep '^peak_rss_kb=')
    echo "${line#peak_rss_kb=}"
}

# One row: the input's lines, the command's options.
rows=(
    "datagrams|decode"
    "datagrams|decode --json"
    "transfers|decode"
    "transfers|decode --json"
    "transfers|decode --changes"
    "conversation|decode"
    "conversation|decode --json"
    "conversation|decode --changes"
)

# The machine's load while it ran: wall times mean little on a busy one.
load() { cut -d' ' -f1 /proc/loadavg; }
load_before=$(load)
printf 'Streams of %d random datagrams, medians of %d runs each:\n' "$count" "$runs"
printf '  %-12s %-18s %10s %14s %12s %8s\n' "lines" "" "tool (s)" "pipe alone (s)" "output (MB)" \
    "ratio"
for row in "${rows[@]}"; do
    IFS='|' read -r lines options <<<"$row"
    in=$work/in.$lines
    out=$work/out
    "$tool" $options <"$in" >"$out" 2>/dev/null || true
    tool_command="'$tool' $options < '$in' 2>/dev/null | cat > /dev/null"
    pipe_command="cat '$out' | cat > /dev/null"
    : >"$work/tool.times"
    : >"$work/pipe.times"
    seconds "$pipe_command" >/dev/null # both files into the page cache
    for ((round = 1; round <= runs; round++)); do
        if ((round % 2)); then
            seconds "$tool_command" >>"$work/tool.times"
            seconds "$pipe_command" >>"$work/pipe.times"
        else
            seconds "$pipe_command" >>"$work/pipe.times"
            seconds "$tool_command" >>"$work/tool.times"
        fi
    done
    tool_time=$(median <"$work/tool.times")
    pipe_time=$(median <"$work/pipe.times")
    printf '  %-12s %-18s %10s %14s %12s %8s\n' "$lines" "$options" "$tool_time" "$pipe_time" \
        "$(awk -v b="$(stat -c %s "$out")" 'BEGIN { printf "%.1f", b / 1e6 }')" \
        "$(awk -v a="$tool_time" -v b="$pipe_time" 'BEGIN { printf "%.2f", a / b }')"
done

printf 'Load average (1 minute) before and after the timings: %s, %s\n' "$load_before" "$(load)"

echo "Peak memory of the tool (maximum resident set, KiB):"
printf '  %-12s %-18s %12s %14s\n' "lines" "" "N datagrams" "10 N datagrams"
for row in "${rows[@]}"; do
    IFS='|' read -r lines options <<<"$row"
    # shellcheck disable=SC2086
    printf '  %-12s %-18s %12s %14s\n' "$lines" "$options" \
        "$(peak_kib $options <"$work/in.$lines")" "$(peak_kib $options <"$work/in10.$lines")"
done
