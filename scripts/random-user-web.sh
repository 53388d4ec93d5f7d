#!/usr/bin/env bash
# A random user in the page: 5,000 clicks, entries and menu commands in Chromium (or the count
# and seed given): scripts/random-user-web.sh [ACTIONS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
exec node web/test/random-user.mjs "${1:-5000}" "${2:-1}"
