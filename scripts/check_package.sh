#!/usr/bin/env bash
# Builds the Debian package, installs it into a fresh Debian 12 root and checks that both
# programs run there: kampfprognose --help and --datei on a fight file, kampfgenerator's window
# under Xvfb, once plain and once opening that fight file, and that dpkg's trigger has put the
# fight files' MIME type into the MIME database.
#
#   scripts/check_package.sh [root folder]     (build-package/bookworm-root unless given)
#
# Needs root (debootstrap, chroot, a /proc mount) and the network to a Debian mirror
# (MIRROR, http://deb.debian.org/debian unless set); takes a few minutes. Prints lintian's
# findings, the package's installed size and the time from `apt-get install ./….deb` to the
# program's window. The root folder is replaced at the start and removed at the end
# (KEEP_ROOT=1 keeps it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${1:-build-package/bookworm-root}")
mirror=${MIRROR:-http://deb.debian.org/debian}
display=:77
window="Korvath Kampfgenerator"
# A fight in its second round, as the program saves it.
fight=fuzz/corpus/fight_file/mid_fight.kampf
mime=application/x-kampfgenerator-kampf

if [[ $(id -u) -ne 0 ]]; then
    echo "$0: needs root for debootstrap and chroot" >&2
    exit 2
fi
# Only this script needs these two, so scripts/setup.sh leaves them out.
for tool in debootstrap lintian; do
    command -v "$tool" >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$tool"
done

deb=$(scripts/package.sh | tail -n 1)
echo "== lintian $(basename "$deb")"
lintian --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root' || true
if lintian "$deb" 2>/dev/null | grep -q '^E:'; then
    echo "lintian reports errors" >&2
    exit 1
fi

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    mountpoint -q "$root/proc" && umount "$root/proc"
    if [[ -z ${KEEP_ROOT:-} ]]; then rm -rf "$root"; fi
}
trap cleanup EXIT
clean_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
in_root() { chroot "$root" "${clean_env[@]}" "$@"; }
# For a program started with &: exec makes $! the program's own id, so that kill reaches it and
# not only the subshell around it.
in_root_exec() { exec chroot "$root" "${clean_env[@]}" "$@"; }
windows() { in_root env DISPLAY="$display" xwininfo -root -tree 2>/dev/null; }

echo "== debootstrap bookworm into $root"
rm -rf "$root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root apt-get update -qq
# The test's own tools, not the package's: an X server and a way to see its windows.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb x11-utils >/dev/null

in_root_exec Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
pids+=($!)
sleep 1

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
start=$(date +%s.%N)
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "./tmp/$(basename "$deb")" \
    >"$root/tmp/install.log" </dev/null
installed=$(date +%s.%N)
grep -E 'newly installed|additional disk space' "$root/tmp/install.log"

in_root_exec env DISPLAY="$display" kampfgenerator &
pids+=($!)
for ((i = 0; i < 1200; ++i)); do
    if windows | grep -q "\"$window"; then
        break
    fi
    sleep 0.05
done
shown=$(date +%s.%N)
if ! windows | grep "\"$window"; then
    echo "kampfgenerator's window did not appear within a minute" >&2
    exit 1
fi
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true

echo "== kampfgenerator $(basename "$fight")"
cp "$fight" "$root/tmp/"
in_root_exec env DISPLAY="$display" kampfgenerator "/tmp/$(basename "$fight")" &
pids+=($!)
for ((i = 0; i < 200; ++i)); do
    windows | grep -q "\"$window" && break
    sleep 0.05
done
# A file that does not open is a message box under "Fehler" over the window.
sleep 2
if ! windows | grep -q "\"$window" || windows | grep -q '"Fehler"'; then
    echo "kampfgenerator did not open $(basename "$fight") cleanly" >&2
    exit 1
fi
echo "window shown, no error box"

echo "== in the fresh root"
in_root kampfgenerator --version
in_root kampfprognose --version
in_root kampfprognose --help | head -n 3
in_root kampfprognose --waffe1 Langschwert --schaden2 1W6 | head -n 3
in_root kampfprognose --datei "/tmp/$(basename "$fight")" --json | cut -c 1-100
in_root sh -c "ls /usr/share/mime/packages/kampfgenerator.xml /usr/share/mime/$mime.xml &&
    grep -F ':*.kampf' /usr/share/mime/globs2"
in_root sh -c 'ls /usr/share/qt6/translations/qtbase_de.qm; fc-list | grep -c "Liberation Sans Narrow"'
echo "installed size of the package: $(in_root dpkg-query -W -f='${Installed-Size}' kampfgenerator) KiB"
awk -v a="$start" -v b="$installed" -v c="$shown" 'BEGIN {
    printf "apt-get install: %.1f s; then to the window: %.2f s; in all %.1f s\n", b - a, c - b, c - a }'
