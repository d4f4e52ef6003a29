#!/usr/bin/env bash
# Builds everything and runs every test: the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a bounded run of the fuzzers, the suite in the
# default build, the browser page's tests, the Debian package built, linted
# and run, then the Windows build with its tests under wine and its zip.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/ensure-packages.sh"
cd "$root"

echo "== Formatting"
scripts/check-format.sh

echo "== Sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

echo "== Fuzzers, bounded run"
scripts/fuzz.sh "${TRAVIX_FUZZ_SECONDS:-20}"

echo "== Default build and tests"
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

echo "== Browser page: the model as WebAssembly and the page's tests"
scripts/test-web.sh

echo "== Debian package"
scripts/package-test.sh

echo "== Windows build, tests under wine, zip"
scripts/test-windows.sh
