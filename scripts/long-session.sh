#!/usr/bin/env bash
# A long randomized session of user actions on the configurator window, under
# AddressSanitizer and UndefinedBehaviorSanitizer. Builds the session test of
# the asan preset and runs it with ACTIONS actions (default 100000) from SEED
# (default: a new one from the clock). The seed is printed first; on a failure
# the test prints the actions that led to it and the command that replays them.
#
#   scripts/long-session.sh [ACTIONS] [SEED]
#
# TRAVIX_ASAN_BUILD_DIR builds in another folder, configured like the preset.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
actions=${1:-100000}
seed=${2:-$(date +%s)}
target=travix_session_tests
cd "$root"

if [[ -n ${TRAVIX_ASAN_BUILD_DIR:-} ]]; then
    build=$TRAVIX_ASAN_BUILD_DIR
    cmake --preset asan -B "$build" >/dev/null
    cmake --build "$build" --target "$target"
else
    build=$root/build/asan
    cmake --preset asan >/dev/null
    cmake --build --preset asan --target "$target"
fi

echo "== Session of $actions actions, seed $seed"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export TRAVIX_SESSION_SEED=$seed TRAVIX_SESSION_ACTIONS=$actions
start=$SECONDS
status=0
"$build/tests/ui/$target" --gtest_filter='RandomSession.*' || status=$?
echo "== $actions actions of seed $seed in $((SECONDS - start)) s, exit status $status"
exit "$status"
