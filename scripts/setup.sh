#!/usr/bin/env bash
# Installs, with apt-get, every Debian package that building, testing and benchmarking need.
# Installs only what is missing, so running it again is quick and changes nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    ccache                # rebuilds after a clean or in a second checkout are cache hits
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-websockets-dev    # the shared table's live channel ("Spieltisch")
    libqrencode-dev       # the QR code of the shared table's link
    qt6-translations-l10n # German texts of Qt's standard buttons ("Abbrechen")
    fonts-liberation      # the narrow free font the window layout is measured with
    nlohmann-json3-dev    # kampfprognose's JSON output
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev    # fight files (JSON), read and written by the window and kampfprognose
    desktop-file-utils    # desktop-file-validate checks the menu entry with its MIME type
    xvfb xauth            # running the real window headless, for screenshots and start-up figures
    openbox x11-utils     # a window manager under Xvfb for the start-up figures; xprop waits for it
    xdotool wmctrl        # real clicks and window states in the window-manager check
    imagemagick           # screenshots of the real windows (import)
    clang libclang-rt-14-dev # libFuzzer targets
    valgrind bc           # instruction counts for the benchmarks
    desktop-file-utils appstream man-db # checks of the menu entry, AppStream data and man pages
    dpkg-dev file         # the Debian package: dpkg-shlibdeps finds its library dependencies
    emscripten            # the web edition's rules core as WebAssembly (web/core/build.sh)
    nodejs node-acorn     # runs the core's parity test; emcc's optimizer needs acorn
    chromium              # the web edition's end-to-end tests, driven through its executable path
    librsvg2-bin          # rsvg-convert draws the page's PNG icons from the program's SVG
)
# Debian's npm is a package of its own; a Node that brings its own npm needs none.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
    sudo=sudo
else
    sudo=
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
