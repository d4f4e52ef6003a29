#!/usr/bin/env bash
# The page's speed and size: builds build/web/travix-configurator.html, then
# measures its first paint with the model ready against the same form without
# the module, N rounds each (default 20), in headless chromium.
#   bench/web.sh [N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/build-web.sh >/dev/null
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
node bench/web_first_paint.js build/web/travix-configurator.html "${1:-20}"
