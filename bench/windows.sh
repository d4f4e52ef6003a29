#!/usr/bin/env bash
# travix-datagram.exe under wine beside the Linux build of the same sources,
# in one run, taking turns: P one-shot runs of
#   travix-datagram decode 080180
# (default 50 each) and R runs (default 5 each) of a stream of N random
# datagram lines (default 1,000,000, from a fixed seed)
#   travix-datagram decode < IN 2> /dev/null | cat > /dev/null
# Prints the medians and the ratio wine / Linux of each. The wine server is
# kept up for the run, as the tests keep it; a first run that starts it pays
# seconds more. A figure to know, not a bound.
#
# Usage: bench/windows.sh [P] [R] [N]
# The Linux build goes to build/release (or TRAVIX_BENCH_BUILD_DIR), the
# Windows one to build/windows.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TRAVIX_BENCH_BUILD_DIR:-$root/build/release}
pairs=${1:-50}
runs=${2:-5}
count=${3:-1000000}
for n in "$pairs" "$runs" "$count"; do
    if [[ ! $n =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: bench/windows.sh [P] [R] [N]   (P one-shot runs, default 50; R stream runs," \
            "default 5; N datagrams, default 1000000)" >&2
        exit 2
    fi
done

"$root/scripts/ensure-packages.sh"
cmake --preset release -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target travix-datagram random_datagrams >/dev/null
cmake --preset windows -S "$root" >/dev/null
cmake --build --preset windows --target travix-datagram >/dev/null
linux=$build_dir/cli/travix-datagram
windows=$root/build/windows/cli/travix-datagram.exe

work=$(mktemp -d)
export WINEPREFIX=$root/build/windows/wine WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$root/cmake/wine-run.sh" "$WINEPREFIX" cmd /c exit </dev/null >/dev/null 2>&1

"$build_dir/bench/random_datagrams" "$count" >"$work/in"

# Seconds of wall time of one shell command.
seconds() {
    local start=$EPOCHREALTIME
    bash -c "$1"
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}

median() {
    sort -n | awk '{ value[NR] = $1 }
        END { printf "%.4f", NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# Runs the two commands in turn, TIMES each, and prints their medians and
# ratio.
compare() {
    local what=$1 times=$2 linux_command=$3 wine_command=$4
    : >"$work/linux.times"
    : >"$work/wine.times"
    for ((i = 0; i < times; i++)); do
        seconds "$linux_command" >>"$work/linux.times"
        seconds "$wine_command" >>"$work/wine.times"
    done
    local on_linux on_wine
    on_linux=$(median <"$work/linux.times")
    on_wine=$(median <"$work/wine.times")
    awk -v w="$what" -v l="$on_linux" -v x="$on_wine" \
        'BEGIN { printf "%-34s Linux %8.4f s   wine %8.4f s   ratio %6.1f\n", w, l, x, x / l }'
}

echo "travix-datagram under wine and on Linux, medians ($(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)):"
compare "one-shot decode 080180, $pairs runs" "$pairs" \
    "'$linux' decode 080180 >/dev/null" "wine '$windows' decode 080180 >/dev/null"
stream="decode <'$work/in' 2>/dev/null | cat >/dev/null"
compare "decode of $count lines, $runs runs" "$runs" "'$linux' $stream" "wine '$windows' $stream"
