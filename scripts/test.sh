#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the normal build, once under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer. Any sanitizer report fails its test. Then the
# web edition's tests in Chromium.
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

echo "== web edition"
scripts/test-web.sh
