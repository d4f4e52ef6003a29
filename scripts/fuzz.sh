#!/usr/bin/env bash
# Builds the fuzzers and runs each for a bounded time (seconds, default 30).
# A long run: scripts/fuzz.sh 3600. Inputs found are kept in build/fuzz/corpus-*.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target decode_fuzzer current_fuzzer register_file_fuzzer \
    datagram_reader_fuzzer conversation_fuzzer
for target in decode current register_file datagram_reader conversation; do
    corpus="build/fuzz/corpus-$target"
    mkdir -p "$corpus"
    echo "Fuzzing $target for ${seconds}s"
    log="build/fuzz/$target.log"
    status=0
    "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/$target-" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    grep -E '^(#[0-9]+\s+DONE|property violated|SUMMARY)' "$log" || true
    if [[ $status -ne 0 ]]; then
        tail -n 30 "$log" >&2
        echo "error: the $target fuzzer found a failing input (see $log)" >&2
        exit 1
    fi
done
