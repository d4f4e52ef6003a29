#!/usr/bin/env bash
# Package test. Builds the Debian package with `dpkg-buildpackage -b -us -uc`
# from a fresh copy of the tracked files of this tree, so that no build folder
# or stray file of the developer's can end up in it; checks the package with
# lintian, failing on any error or warning; extracts it with `dpkg-deb -x` and
# runs it from there: `travix-datagram --version`, the configurator offscreen
# up to its first paint, the protocol decoder loaded by sigrok-cli, and the
# window's look-up of the logo's page.
#
# Skips with a message (exit 0) when the packaging tools are missing and
# cannot be installed. The copy, the package and the build log stay in
# build/package until the next run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$root/build/package
package=travix-configurator

fail() {
    echo "error: $*" >&2
    exit 1
}

# Every package the package build needs must be in the one package list, so
# that the test command installs what dpkg-buildpackage will ask for.
# debhelper-compat is a virtual package that debhelper provides.
check_build_depends_listed() {
    local wanted listed missing=()
    wanted=$(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/!p}' "$root/debian/control" |
        tr ',|' '\n\n' | sed -E 's/[[:space:]]*[([<].*//; s/^[[:space:]]+//; s/[[:space:]]+$//; s/:[a-z]+$//' |
        sed '/^$/d; s/^debhelper-compat$/debhelper/')
    [[ -n $wanted ]] || fail "debian/control names no Build-Depends"
    listed=$(grep -v -E '^\s*(#|$)' "$root/scripts/debian-packages.txt")
    while read -r pkg; do
        grep -qx -- "$pkg" <<<"$listed" || missing+=("$pkg")
    done <<<"$wanted"
    ((${#missing[@]} == 0)) ||
        fail "Build-Depends of debian/control not in scripts/debian-packages.txt: ${missing[*]}"
}

tools_missing() {
    local tool
    for tool in dpkg-buildpackage dh dpkg-deb lintian git; do
        command -v "$tool" >/dev/null 2>&1 || echo "$tool"
    done
}

# Copies the files git tracks, as they stand in the working tree, so that
# uncommitted edits are tested too; files deleted but not yet committed stay
# out. A new file must be added to git to be part of the package.
export_tracked_tree() {
    local destination=$1
    mkdir -p "$destination"
    comm -z -23 <(git -C "$root" ls-files -z --cached | sort -z) \
        <(git -C "$root" ls-files -z --deleted | sort -z) |
        tar -C "$root" --null -T - -cf - | tar -C "$destination" -xf -
}

project_version() {
    sed -n -E 's/^project\(.* VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt"
}

check_build_depends_listed

missing_tools=$(tools_missing)
if [[ -n $missing_tools ]]; then
    "$root/scripts/ensure-packages.sh" || true
    missing_tools=$(tools_missing)
fi
if [[ -n $missing_tools ]]; then
    echo "Package test skipped: $(tr '\n' ' ' <<<"$missing_tools")missing and not installed" \
        "(scripts/ensure-packages.sh installs them on Debian as root or with password-less sudo)."
    exit 0
fi

version=$(project_version)
[[ -n $version ]] || fail "no project version in CMakeLists.txt"
changelog_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
[[ $changelog_version == "$version" ]] ||
    fail "debian/changelog is at version $changelog_version, the project at $version"

rm -rf "$work"
source_dir=$work/$package
export_tracked_tree "$source_dir"

# debhelper points HOME into the build tree, where ccache would start an
# empty cache on every run; a compiler launcher keeps the developer's cache.
if [[ -n ${CMAKE_CXX_COMPILER_LAUNCHER:-} && -z ${CCACHE_DIR:-} ]] && command -v ccache >/dev/null; then
    CCACHE_DIR=$(ccache --get-config cache_dir)
    export CCACHE_DIR
fi

echo "Building the package in $source_dir"
log=$work/build.log
(cd "$source_dir" && dpkg-buildpackage -b -us -uc) >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    fail "dpkg-buildpackage failed; the whole log is $log"
}
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=$work/${package}_${version}_$arch.deb
changes=$work/${package}_${version}_$arch.changes
[[ -f $deb ]] || fail "dpkg-buildpackage made no $deb"

echo "Checking the package with lintian"
lintian --fail-on error,warning --display-info "$changes" ||
    fail "lintian reports errors or warnings on $changes"

tree=$work/extracted
dpkg-deb -x "$deb" "$tree"
expected=(
    usr/bin/travix-configurator
    usr/bin/travix-datagram
    usr/share/man/man1/travix-configurator.1.gz
    usr/share/man/man1/travix-datagram.1.gz
    usr/share/travix-configurator/adaptive-current.html
    usr/share/travix-configurator/travix-configurator.html
    usr/share/applications/org.travix.Configurator.desktop
    usr/share/metainfo/org.travix.Configurator.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/org.travix.Configurator.svg
    usr/share/doc/$package/copyright
    usr/share/libsigrokdecode/decoders/travix/__init__.py
    usr/share/libsigrokdecode/decoders/travix/pd.py
    usr/share/libsigrokdecode/decoders/travix/tables.py
)
for file in "${expected[@]}"; do
    [[ -f $tree/$file ]] || fail "the package holds no $file"
done

echo "Running the programs from the extracted package"
datagram_version=$("$tree/usr/bin/travix-datagram" --version) ||
    fail "travix-datagram --version failed"
[[ $datagram_version == *"$version"* ]] ||
    fail "travix-datagram --version printed '$datagram_version', not version $version"

painted=$(QT_QPA_PLATFORM=offscreen TRAVIX_EXIT_AFTER_FIRST_PAINT=1 \
    timeout 60 "$tree/usr/bin/travix-configurator") ||
    fail "the configurator did not reach its first paint and quit (exit status $?)"
[[ $painted == "first paint" ]] ||
    fail "the configurator printed '$painted' instead of reaching its first paint"

# The decoder as the package holds it, loaded by sigrok-cli from the extracted
# folder, with the tables of this version; dh_python3's maintainer scripts
# compile it on install and remove the caches on removal.
if command -v sigrok-cli >/dev/null 2>&1; then
    echo "Loading the packaged protocol decoder with sigrok-cli"
    shown=$(SIGROKDECODE_DIR=$tree/usr/share/libsigrokdecode/decoders PYTHONDONTWRITEBYTECODE=1 \
        sigrok-cli -P travix --show 2>&1) || fail "sigrok-cli cannot load the packaged decoder: $shown"
    [[ $shown == *"tables $version"* ]] ||
        fail "the packaged decoder does not carry the tables of $version: $shown"
fi
control=$work/control
dpkg-deb -e "$deb" "$control"
grep -q 'py3compile' "$control/postinst" && grep -q 'py3clean' "$control/prerm" ||
    fail "the package does not compile the decoder on install and clean it on removal"
grep -q '^Enhances: .*pulseview' "$control/control" && grep -q '^Enhances: .*sigrok-cli' "$control/control" ||
    fail "the package does not enhance sigrok-cli and pulseview"

# The page look-up probe of the install tests, built on the package's own
# build tree so that it looks the page up exactly as the packaged window does.
echo "Checking the page look-up from the extracted package"
package_build=$source_dir/debian/build
cmake -S "$source_dir" -B "$package_build" -DBUILD_TESTING=ON >>"$log" 2>&1 &&
    cmake --build "$package_build" --target feature_page_probe >>"$log" 2>&1 ||
    fail "building the page look-up probe failed; see $log"
cmake -DPROBE="$package_build/tests/install/feature_page_probe" \
    -DPROGRAM_DIR="$tree/usr/bin" \
    -DEXPECTED="$tree/usr/share/travix-configurator/adaptive-current.html" \
    -P "$root/tests/install/run_feature_page_probe.cmake"

echo "Package test passed: $deb"
