#!/usr/bin/env bash
# Runs a test of the WebAssembly module under Node: tests/web/module_test.sh MODULE_DIR SCRIPT [ARG...]
# Brings the module in MODULE_DIR up to date first (web/core/build.sh builds only what changed,
# all of it the first time: a few minutes on a busy machine), then runs
# node SCRIPT MODULE_DIR ARG... Exit 77 (skipped) only where emscripten or Node is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
module_dir=$1
script=$2
shift 2

if ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
    echo "emscripten or Node is missing: skipped (scripts/setup.sh installs them)"
    exit 77
fi

"$root/web/core/build.sh" "$module_dir"
exec node "$script" "$module_dir" "$@"
