#!/usr/bin/env bash
# The web core's parity test: tests/web/parity.sh MODULE_DIR EXPECTED_TOOL
# Builds the WebAssembly module into MODULE_DIR when its sources are newer, has the native
# engine play each fixture on, and has Node play the module on. Exit 77 (skipped) only where
# emscripten or Node is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
module_dir=$1
expected_tool=$2

if ! command -v em++ >/dev/null || ! command -v node >/dev/null; then
    echo "emscripten or Node is missing: skipped (scripts/setup.sh installs them)"
    exit 77
fi

wasm=$module_dir/kampfcore.wasm
if [[ ! -f $wasm ]] || [[ -n $(find "$root"/{engine,setup,platform,forecast,fightfile,shell,web/core} \
        -newer "$wasm" \( -name '*.cpp' -o -name '*.h' -o -name build.sh \) -print -quit) ]]; then
    "$root/web/core/build.sh" "$module_dir"
fi

fixtures=("$root"/tests/web/fixtures/*.kampf)
expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
"$expected_tool" "${fixtures[@]}" >"$expected"
node "$root/tests/web/parity.mjs" "$module_dir" "$expected" "${fixtures[@]}"
