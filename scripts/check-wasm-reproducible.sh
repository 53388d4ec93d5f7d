#!/usr/bin/env bash
# Builds the WebAssembly core twice, from nothing, in two folders of different names, without
# ccache, and compares the bytes: one commit must give the same module wherever it is built.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for name in erster zweiter-ordner; do
    CCACHE_DISABLE=1 KAMPF_WASM_BUILD="$scratch/$name/build" web/core/build.sh "$scratch/$name/out" >/dev/null
done
for file in kampfcore.wasm kampfcore.mjs; do
    cmp "$scratch/erster/out/$file" "$scratch/zweiter-ordner/out/$file"
    echo "$file: the same $(stat -c %s "$scratch/erster/out/$file") bytes from both folders"
done
