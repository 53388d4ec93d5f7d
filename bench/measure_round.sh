#!/usr/bin/env bash
# Instructions per round (with its report) and per generator floor, counted by callgrind,
# which repeats exactly whatever else the machine does. Usage: bench/measure_round.sh [build dir]
set -euo pipefail
steps=${1:-build}/bench/round_steps

count() { # kind n -> instructions of the whole run
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$steps" "$1" "$2" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

per_step() { # kind -> instructions per step, from the difference of two run lengths
    local small large
    small=$(count "$1" 100000)
    large=$(count "$1" 300000)
    echo "scale=1; ($large - $small) / 200000" | bc
}

round=$(per_step round)
floor=$(per_step floor)
echo "instructions per round with report: $round"
echo "instructions per generator floor:   $floor"
echo "ratio: $(echo "scale=2; $round / $floor" | bc)"
