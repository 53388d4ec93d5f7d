#!/usr/bin/env bash
# Builds the web edition and serves it at http://127.0.0.1:8080/.
#   scripts/run-web.sh              build, then serve until Ctrl+C
#   scripts/run-web.sh --build-only only build into build-web/site/
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
if [[ ${1:-} == --build-only ]]; then
    exit 0
fi
echo "Die Seite: http://127.0.0.1:8080/ (beenden mit Strg+C)"
exec node web/tools/serve.mjs build-web/site 8080 127.0.0.1
