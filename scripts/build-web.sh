#!/usr/bin/env bash
# Builds the web edition into build-web/site/: the rules core (WebAssembly, web/core) and the
# page (TypeScript checked with tsc --strict, bundled with esbuild). Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
(cd web && { [[ -d node_modules && node_modules/.package-lock.json -nt package-lock.json ]] || npm ci --no-audit --no-fund; })

web/core/build.sh build-web/core
(cd web && npx tsc --strict --noEmit -p .)
node web/tools/build.mjs build-web/core build-web/site
