#!/usr/bin/env bash
# Builds the rules core as a WebAssembly module: web/core/build.sh OUTDIR
# The module is the kampfcore target of the project's own CMake build (web/core/CMakeLists.txt),
# configured with -DKAMPF_WEB=ON under emscripten's CMake wrapper in build-wasm/ (or
# $KAMPF_WASM_BUILD). A second run builds only what changed. Then copies kampfcore.mjs and
# kampfcore.wasm into OUTDIR when they differ: an ES module that loads kampfcore.wasm beside it, for
# the browser and a Web Worker; under Node the caller hands it the .wasm's bytes as `wasmBinary`.
# Needs Debian's emscripten (scripts/setup.sh). Warnings are errors as $KAMPF_WARNINGS_AS_ERRORS says
# (ctest hands on its build's setting), else under CI, as in scripts/build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: web/core/build.sh OUTDIR}
build=${KAMPF_WASM_BUILD:-$root/build-wasm}

werror=${KAMPF_WARNINGS_AS_ERRORS:-}
if [[ -z $werror ]]; then
    werror=OFF
    if [[ -n "${CI:-}" ]]; then
        werror=ON
    fi
fi
# Configured once; again only when the warnings' setting changes. After that the build itself
# configures anew when a CMakeLists.txt changed.
if ! grep -qx "KAMPF_WARNINGS_AS_ERRORS:BOOL=$werror" "$build/CMakeCache.txt" 2>/dev/null; then
    emcmake cmake -S "$root" -B "$build" -G Ninja -DKAMPF_WEB=ON \
        -DKAMPF_WARNINGS_AS_ERRORS="$werror" >/dev/null
fi
cmake --build "$build" --target kampfcore --parallel "${KAMPF_JOBS:-2}"

mkdir -p "$out"
for file in kampfcore.mjs kampfcore.wasm; do
    cmake -E copy_if_different "$build/web/core/$file" "$out/$file"
done
