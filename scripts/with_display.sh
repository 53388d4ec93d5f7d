#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display with openbox as its window manager, so that
# "maximized", stacking, focus and the first frame mean what they do on a desktop:
#   scripts/with_display.sh COMMAND [ARGS...]
# The command runs with QT_QPA_PLATFORM=xcb; the display and the window manager end with it,
# and its exit code is the script's. Neither server holds the caller's output open.
set -euo pipefail
xvfb_pid='' wm_pid='' fd_file=$(mktemp)
stop_display() {
    if [[ -n $wm_pid ]]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -f "$fd_file"
}
trap stop_display EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
xvfb_pid=$!
# Both servers take their time on a busy machine: wait up to 30 s for each.
for _ in $(seq 600); do [[ -s $fd_file ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$fd_file")
openbox >/dev/null 2>&1 &
wm_pid=$!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 600); do wm_up && break; sleep 0.05; done
if ! wm_up; then
    echo "openbox did not come up on $DISPLAY" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
