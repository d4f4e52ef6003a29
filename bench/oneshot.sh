#!/usr/bin/env bash
# One-shot benchmark of travix-datagram: scripts call it once per datagram,
# so its start-up is its speed there. Builds the Release configuration and runs
#   travix-datagram decode 080180
# beside a C++ program that prints one line (bench/one_line.cpp, built and
# linked as the tool is), as whole processes, taking turns, P pairs (default
# 200), and prints the medians and their ratio.
#
# Usage: bench/oneshot.sh [P]
# The build goes to build/release, or to TRAVIX_BENCH_BUILD_DIR when set.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TRAVIX_BENCH_BUILD_DIR:-$root/build/release}
pairs=${1:-200}
if [[ ! $pairs =~ ^[1-9][0-9]*$ || $pairs -lt 40 ]]; then
    echo "usage: bench/oneshot.sh [P]   (P pairs of runs, at least 40, default 200)" >&2
    exit 2
fi

"$root/scripts/ensure-packages.sh"
cmake --preset release -S "$root" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target travix-datagram one_line process_pairs >/dev/null

echo "One-shot runs, $pairs pairs, medians:"
"$build_dir/bench/process_pairs" "$pairs" \
    "$build_dir/cli/travix-datagram" decode 080180 -- "$build_dir/bench/one_line"
