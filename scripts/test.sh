#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the normal build, once under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer. Any sanitizer report fails its test. Then every
# fuzz target for a few seconds, and the web edition's tests in Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

for kind in normal sanitize; do
    echo "== $kind build"
    scripts/build.sh "$kind"
    dir=build
    [[ $kind == sanitize ]] && dir=build-sanitize
    ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
done

# Each fuzz target a few seconds from its seeds: one that aborts on a seed, or on what it finds
# in that time, fails the run and prints its report. scripts/fuzz.sh SECONDS runs them longer.
echo "== fuzz targets"
scripts/fuzz.sh 10

echo "== web edition"
scripts/test-web.sh
