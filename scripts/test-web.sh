#!/usr/bin/env bash
# The browser build's tests: model/'s GoogleTest suite compiled to
# WebAssembly by Debian's emscripten and run under node, then the page built
# and its tests run with Playwright in Debian's headless chromium, each user
# action's words checked against the native travix-datagram.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# Debian's emscripten finds its acorn only there with the machine's node, and
# its 3.1.6 glue reads files with fetch() unless node's own fetch is off.
export NODE_PATH=/usr/share/nodejs
node=$(command -v node)

echo "-- model/'s suite as WebAssembly under node"
build=build/web-tests
emcmake cmake -S web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAVIX_WEB_MODEL_TESTS=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" >/dev/null
cmake --build "$build" -j3 --target model_tests
ctest --test-dir "$build" --output-on-failure --no-tests=error

echo "-- The page in headless chromium"
cmake --preset default >/dev/null
cmake --build --preset default -j3 --target travix-datagram travix_form_table
scripts/build-web.sh "$root/build/default/ui/form_table/travix_form_table"
# Playwright as the lock file pins it; the browser is Debian's, none is downloaded.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
TRAVIX_PAGE=$root/build/web/travix-configurator.html \
    TRAVIX_DATAGRAM=$root/build/default/cli/travix-datagram \
    TRAVIX_FORM=$root/build/web/form.json \
    npx playwright test --config tests/web/playwright.config.js
