#!/usr/bin/env bash
# The browser build's tests: model/'s GoogleTest suite compiled to
# WebAssembly by Debian's emscripten and run under node.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# Debian's emscripten finds its acorn only there with the machine's node, and
# its 3.1.6 glue reads files with fetch() unless node's own fetch is off.
export NODE_PATH=/usr/share/nodejs
node=$(command -v node)
build=build/web-tests

echo "-- model/'s suite as WebAssembly under node"
emcmake cmake -S web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAVIX_WEB_MODEL_TESTS=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" >/dev/null
cmake --build "$build" -j3 --target model_tests
ctest --test-dir "$build" --output-on-failure --no-tests=error
