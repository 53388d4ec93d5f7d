#!/usr/bin/env bash
# The first mode dialog and the first round after start-up, each in a fresh program under Xvfb
# with openbox: bench/first_actions.sh [LAUNCHES] [build dir]   (9 and build/ unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
launches=${1:-9}
build=${2:-build}
cmake --build "$build" --target first_actions_probe >/dev/null
scripts/with_display.sh bash -c '
    for ((i = 0; i < $1; ++i)); do "$2/bench/first_actions_probe" 2>/dev/null; done' _ "$launches" "$build" |
    awk -F'[= ]' '{dialog[NR] = $2; round[NR] = $4}
        function median(v, n,   i, j, t) {
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        END {printf "first mode dialog after \"Werte übernehmen\": median %.1f ms of %d launches\n", median(dialog, NR), NR
             printf "first round until the round line is painted: median %.1f ms\n", median(round, NR)}'
