#!/usr/bin/env bash
# Checks the windows under a real X server and window manager: starts Xvfb with openbox on a
# free display and runs the window-manager check (tests/app/window_manager_check.cpp).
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

xvfb_pid='' wm_pid='' fd_file=$(mktemp)
stop_display() {
    if [[ -n $wm_pid ]]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -f "$fd_file"
}
trap stop_display EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $fd_file ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$fd_file")
openbox >/dev/null 2>&1 &
wm_pid=$!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 200); do wm_up && break; sleep 0.05; done
if ! wm_up; then
    echo "openbox did not come up on $DISPLAY" >&2
    exit 1
fi

if [[ -n ${2:-} ]]; then
    export KAMPF_SCREENSHOT=$(realpath "$2")
fi
QT_QPA_PLATFORM=xcb "$check"
