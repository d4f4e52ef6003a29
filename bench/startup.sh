#!/usr/bin/env bash
# Start-up benchmark. Builds the Release configuration, then runs the
# configurator and a bare Qt window of the same make-up N times each (default
# 20), taking turns, on Qt's offscreen platform and, where xvfb-run is
# installed, on a virtual X server. Prints the medians of the time from launch
# to the first paint (and the part of it before main), of the processor time
# and of the peak memory up to then, with the ratios configurator / bare; then
# runs the model benchmark, repeated, and its ratio from the medians.
#
# Usage: bench/startup.sh [N]
# The build goes to build/release, or to TRAVIX_BENCH_BUILD_DIR when set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TRAVIX_BENCH_BUILD_DIR=${TRAVIX_BENCH_BUILD_DIR:-$root/build/release}
build_dir=$TRAVIX_BENCH_BUILD_DIR

# The median of the numbers on standard input, printed with the format $1.
median() {
    sort -n | awk -v format="$1" '{ value[NR] = $1 }
        END { printf format, NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# Runs one program once and appends its figures to the files of its name.
# The launch time is read by the shell itself, right before it starts the
# program, and passed in the environment; see bench/launch_clock.h.
measure_once() {
    local name=$1 platform=$2 out=$3
    local exe="$build_dir/bench/${name}_startup"
    local line
    TRAVIX_LAUNCH_TIME_US=${EPOCHREALTIME/./} QT_QPA_PLATFORM=$platform \
        "$exe" >"$out/line" 2>"$out/stderr" || {
        echo "error: $exe failed on $platform:" >&2
        cat "$out/stderr" >&2
        exit 1
    }
    line=$(<"$out/line")
    local figures='first_paint_ms=([0-9.]+) launch_to_main_ms=([0-9.]+) cpu_ms=([0-9.]+) peak_rss_kb=([0-9]+)'
    if [[ ! $line =~ $figures ]]; then
        echo "error: $exe printed no figures: '$line'" >&2
        exit 1
    fi
    echo "${BASH_REMATCH[1]}" >>"$out/$name.paint"
    echo "${BASH_REMATCH[2]}" >>"$out/$name.main"
    echo "${BASH_REMATCH[3]}" >>"$out/$name.cpu"
    echo "${BASH_REMATCH[4]}" >>"$out/$name.rss"
}

# One set of figures on one Qt platform. Each program runs once unmeasured
# first, so that both find the libraries and fonts in the file cache; then
# they take turns, the one that starts a round alternating.
measure_set() {
    local platform=$1 runs=$2 out
    out=$(mktemp -d)
    measure_once configurator "$platform" "$out"
    measure_once bare_window "$platform" "$out"
    rm -f "$out"/*.paint "$out"/*.main "$out"/*.cpu "$out"/*.rss
    for ((round = 1; round <= runs; round++)); do
        if ((round % 2)); then
            measure_once configurator "$platform" "$out"
            measure_once bare_window "$platform" "$out"
        else
            measure_once bare_window "$platform" "$out"
            measure_once configurator "$platform" "$out"
        fi
    done
    local name
    declare -A paint cpu rss
    echo "Start-up on the $platform platform, medians of $runs runs each:"
    printf '  %-20s %17s %13s %13s %15s\n' "" "first paint (ms)" "to main (ms)" "CPU (ms)" "peak RSS (KiB)"
    for name in configurator bare_window; do
        paint[$name]=$(median %.1f <"$out/$name.paint")
        cpu[$name]=$(median %.1f <"$out/$name.cpu")
        rss[$name]=$(median %.0f <"$out/$name.rss")
        printf '  %-20s %17s %13s %13s %15s\n' "${name/_/ }" "${paint[$name]}" \
            "$(median %.1f <"$out/$name.main")" "${cpu[$name]}" "${rss[$name]}"
    done
    printf '  %-20s %17s %13s %13s %15s\n' "configurator / bare" \
        "$(ratio "${paint[configurator]}" "${paint[bare_window]}")" "" \
        "$(ratio "${cpu[configurator]}" "${cpu[bare_window]}")" \
        "$(ratio "${rss[configurator]}" "${rss[bare_window]}")"
    rm -rf "$out"
}

if [[ ${1:-} == --set ]]; then
    # Internal: one set of figures, run by this script under xvfb-run.
    measure_set "$2" "$3"
    exit 0
fi

if [[ -z ${EPOCHREALTIME:-} ]]; then
    echo "error: the launch time needs bash 5 or later (EPOCHREALTIME); this is bash $BASH_VERSION" >&2
    exit 2
fi
runs=${1:-20}
if [[ ! $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bench/startup.sh [N]   (N: runs of each program, default 20)" >&2
    exit 2
fi

"$root/scripts/ensure-packages.sh"
cmake --preset release -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target configurator_startup bare_window_startup model_benchmark

measure_set offscreen "$runs"
if command -v xvfb-run >/dev/null 2>&1; then
    echo
    xvfb-run -a -s "-screen 0 1280x1024x24" "${BASH_SOURCE[0]}" --set xcb "$runs"
else
    echo "xvfb-run is not installed: no figures on an X server."
fi

# Repeated in random order, each benchmark's runs spread over the whole run,
# so that the ratio line divides medians that a passing load on the machine
# moves alike; only the aggregates are printed.
echo
echo "Model benchmark:"
"$build_dir/bench/model_benchmark" --benchmark_repetitions=10 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
