#!/usr/bin/env bash
# Builds the configurator and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/ensure-packages.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build --preset default --target travix-configurator
exe="$root/build/default/app/travix-configurator"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting the configurator under a virtual X server (xvfb-run)." >&2
    echo "On a desktop, run $exe directly." >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
fi
exec "$exe" "$@"
