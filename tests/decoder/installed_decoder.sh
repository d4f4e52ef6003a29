#!/usr/bin/env bash
# The decoder as `cmake --install` puts it: exactly its three files in
# share/libsigrokdecode/decoders/travix/ under the prefix, and sigrok-cli
# loads it from there with the tables of this version.
# Usage: installed_decoder.sh PREFIX VERSION   (exit 77: skipped)
set -euo pipefail
prefix=$1
version=$2
folder=$prefix/share/libsigrokdecode/decoders/travix

listed=$(cd "$folder" && find . -mindepth 1 | sort | tr '\n' ' ')
if [[ $listed != "./__init__.py ./pd.py ./tables.py " ]]; then
    echo "installed in $folder: $listed, not the decoder's three files" >&2
    exit 1
fi
if ! command -v sigrok-cli >/dev/null 2>&1; then
    echo "sigrok-cli is not installed (Debian package sigrok-cli): the installed decoder is not loaded"
    exit 77
fi
shown=$(SIGROKDECODE_DIR=$prefix/share/libsigrokdecode/decoders PYTHONDONTWRITEBYTECODE=1 \
    sigrok-cli -P travix --show 2>&1)
if [[ $shown != *"tables $version"* || $shown != *"License: mit"* ]]; then
    echo "sigrok-cli -P travix --show on the installed decoder printed:" >&2
    echo "$shown" >&2
    exit 1
fi
