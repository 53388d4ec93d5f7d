#!/usr/bin/env bash
# Builds the web edition and runs its tests in Debian's Chromium: the page end to end, the
# "Spieltisch" and "Zuschaueransicht" pages (every web/test/*.test.mjs), and a
# shorter random user (scripts/random-user-web.sh runs the long one). Needs the normal build
# (build/) for kampfprognose, which the forecast test holds the page to.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
export KAMPFPROGNOSE=${KAMPFPROGNOSE:-$PWD/build/tools/kampfprognose/kampfprognose}
for test in web/test/*.test.mjs; do
    echo "== $test"
    node --test "$test"
done
