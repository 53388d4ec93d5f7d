#!/usr/bin/env bash
# Sets up, builds and starts the program. The players' page is built too, into build-web/site/,
# since "Spieltisch teilen…" serves it to the devices at the table.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh normal
scripts/build-web.sh
exec build/app/kampfgenerator "$@"
