#!/usr/bin/env bash
# Checks the windows under a real X server and window manager: runs the window-manager check
# (tests/app/window_manager_check.cpp) on a fresh Xvfb display with openbox (with_display.sh).
# Usage: scripts/check_windows.sh [build dir] [screenshot.png]
# With a screenshot path, the screen is saved while both attack-mode dialogs are open.
# Exits 77 (skipped) when Xvfb, openbox or one of the X tools is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
check=$build/tests/app/window_manager_check

for tool in Xvfb openbox xdotool xprop xwininfo wmctrl; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (scripts/setup.sh installs it)" >&2
        exit 77
    fi
done

if [[ -n ${2:-} ]]; then
    export KAMPF_SCREENSHOT=$(realpath "$2")
fi
exec scripts/with_display.sh "$check"
