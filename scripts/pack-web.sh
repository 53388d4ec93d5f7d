#!/usr/bin/env bash
# Packs the built page (build-web/site/) into one archive for any static web server:
# build-web/kampfgenerator-web-<version>.tar.gz. Builds it first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
version=$(sed -n 's/^project(Kampfgenerator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
archive=build-web/kampfgenerator-web-$version.tar.gz
# Fixed owner, order and times, so that the same files give the same archive.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime='@0' \
    --transform "s,^site,kampfgenerator-web-$version," -C build-web -cf - site | gzip -9n >"$archive"
echo "$archive"
