#!/usr/bin/env bash
# The Windows build and its tests: travix-datagram.exe and the tests of the
# tool and the model cross-built with mingw-w64 (the windows preset), run
# under wine through ctest, then the Windows zip built. One wine server is
# kept up for the whole run, in the build tree's own wine prefix, and stopped
# at the end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

export WINEPREFIX=$root/build/windows/wine WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
# Already up (a build's server, kept for a minute) is as good.
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# The prefix made and wine's services started on no streams (cmake/wine-run.sh).
cmake/wine-run.sh "$WINEPREFIX" cmd /c exit </dev/null >/dev/null 2>&1

cmake --preset windows >/dev/null
cmake --build --preset windows
# wine now and then fails to start a test's process under load (it ends at
# once, with no output): the preset runs a failed test once more, and a fault
# of the tool fails both runs.
ctest --preset windows

scripts/build-windows.sh
