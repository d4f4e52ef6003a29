#!/usr/bin/env bash
# Builds travix-datagram.exe for 64-bit Windows (the windows preset) and packs
# build/windows/travix-datagram-VERSION-windows-x86_64.zip: the stripped .exe,
# the licence, the notices of what is compiled into it, a text on using it
# from cmd, PowerShell and make, and an example C header. Runs on any Debian
# 12 machine with the packages of scripts/debian-packages.txt, WSL's too.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

cmake --preset windows >/dev/null
cmake --build --preset windows --target travix-datagram
build=build/windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=travix-datagram-$version-windows-x86_64
zip=$build/$name.zip

# A scratch folder inside the build tree; the zip is written beside it and
# renamed over the old one, so a failing run leaves no half-written zip.
stage=$(mktemp -d "$build/package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
folder=$stage/$name

x86_64-w64-mingw32-strip -o "$folder/travix-datagram.exe" "$build/cli/travix-datagram.exe"
cp LICENSE "$folder/LICENSE.txt"
{
    echo "travix-datagram.exe holds code of the following projects, under their licences."
    for entry in \
        "RapidJSON (the JSON writer):rapidjson-dev" \
        "mingw-w64 (the Windows C runtime and headers):mingw-w64-x86-64-dev" \
        "GCC (the C++ standard library and the compiler's runtime):gcc-mingw-w64-base"; do
        what=${entry%:*}
        package=${entry##*:}
        printf '\n==== %s, as Debian 12 ships it (%s) ====\n\n' "$what" "$package"
        cat "/usr/share/doc/$package/copyright"
    done
} >"$folder/NOTICES.txt"
cp docs/windows-usage.txt "$folder/USING.txt"
# The example header (as USING.txt shows it), made by the executable being
# packed.
cmake/wine-run.sh "$root/$build/wine" "$folder/travix-datagram.exe" encode --register-file \
    MRES=16 TOFF=4 CS=20 \
    | cmake/wine-run.sh "$root/$build/wine" "$folder/travix-datagram.exe" header \
        >"$folder/travix_registers.h"

(cd "$stage" && zip -qr -X "$name.zip" "$name")
mv "$stage/$name.zip" "$zip"
echo "Wrote $zip"
