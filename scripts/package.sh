#!/usr/bin/env bash
# Builds the Debian package: scripts/package.sh [build dir]   (build-package/ unless given)
# A Release build without tests and benchmarks, packed by CPack's DEB generator; prints the
# path of kampfgenerator_<version>_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}

scripts/setup.sh
# The page the shared table serves ("Spieltisch") goes into the package.
scripts/build-web.sh
# Debian's hardening flags, as a package built by dpkg-buildpackage would get them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Configured for /usr, where the package installs, so that the shared table's module goes to
# Debian's multiarch library folder (lib/x86_64-linux-gnu/kampfgenerator) as a private library.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAMPF_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DKAMPF_BUILD_BENCHMARKS=OFF -DKAMPF_WEB_SITE="$PWD/build-web/site" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
# Group-writable files in the package would come from the umask of the build, not from us.
(umask 022 && cd "$dir" && cpack -G DEB >/dev/null)
ls "$PWD/$dir"/kampfgenerator_*_amd64.deb
