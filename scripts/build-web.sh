#!/usr/bin/env bash
# Builds the configurator as one HTML page, build/web/travix-configurator.html:
# the register model compiled to WebAssembly by Debian's emscripten, the
# window's form described by the native form-table generator (built here in
# build/default when missing). The file opens from disk with no network and
# can be copied to any machine.
#   scripts/build-web.sh [FORM_TABLE]   FORM_TABLE: a native travix_form_table
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# Debian's emscripten finds its acorn only there with the machine's node.
export NODE_PATH=/usr/share/nodejs
# The flags of a native build (a package build's hardening) are no
# WebAssembly's: the page's build sets its own.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

form_table=${1:-}
if [[ -z $form_table ]]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j3 --target travix_form_table
    form_table=$root/build/default/ui/form_table/travix_form_table
fi
build=build/web
emcmake cmake -S web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    "-DTRAVIX_FORM_TABLE=$form_table" >/dev/null
cmake --build "$build" -j3 --target travix-configurator
echo "Page: $build/travix-configurator.html ($(stat -c %s "$build/travix-configurator.html") bytes)"
