#!/usr/bin/env bash
# The long random-user run over the real windows, offscreen, in the sanitizer build so that
# undefined behaviour and leaks fail it too. Usage: scripts/random_user.sh [actions] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
build-sanitize/tests/app/random_user_run "${1:-200000}" "${2:-1}"
