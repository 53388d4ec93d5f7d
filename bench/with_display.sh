#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display with openbox as its window manager, so that
# "maximized" and the first frame mean what they do on a desktop:
#   bench/with_display.sh COMMAND [ARGS...]
# The display and the window manager end with the command; its exit code is the script's.
set -euo pipefail
xvfb_pid='' wm_pid='' fd_file=$(mktemp)
stop_display() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -f "$fd_file"
}
trap stop_display EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $fd_file ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$fd_file")
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
QT_QPA_PLATFORM=xcb "$@"
