#!/usr/bin/env bash
# Builds the benchmarks, runs them all and prints the figures, each against its budget if it has one.
# Usage: bench/run_all.sh [build dir]      (build/ unless given)
#
# The machine may be shared and noisy, so every time is a median and, where there is a
# baseline, a ratio against it measured in the same run, the two taking turns. Instruction
# counts (callgrind) repeat exactly and back up the times. Nothing here fails on a figure:
# the exit code says only whether everything ran.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${ROUND_RUNS:-9}       # alternating runs of the round benchmark, each side
launches=${START_RUNS:-21}    # alternating launches of the start-up benchmark, each side
clicks=1000

scripts/setup.sh
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel 2 --target round_bench round_steps startup_probe \
    first_actions_probe minimal_window bare_form startup_bench click_bench program_click_bench forecast_bench kampfprognose_bench \
    weapon_comparison_bench weapon_comparison_click_bench >/dev/null
bench=$build/bench

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit) ? "met" : "NOT met"}'; }
rows=()
row() { rows+=("$(printf '| %-54s | %-34s | %-9s | %-7s |' "$@")"); }

# --- One round plus its report, against the bare chain of the same seven draws.
echo "round: $rounds alternating runs of each side..." >&2
one_time() { # benchmark name -> ns per iteration
    "$bench/round_bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.2 \
        --benchmark_format=csv 2>/dev/null | awk -F, -v name="$1" '$1 == "\"" name "\"" {print $3}'
}
round_times=() floor_times=()
for ((i = 0; i < rounds; ++i)); do
    round_times+=("$(one_time roundWithReport)")
    floor_times+=("$(one_time generatorFloor)")
done
round_ns=$(printf '%s\n' "${round_times[@]}" | median)
floor_ns=$(printf '%s\n' "${floor_times[@]}" | median)
round_ratio=$(ratio "$round_ns" "$floor_ns")
row "round + report / floor, time" "$round_ratio x ($(printf '%.1f' "$round_ns") vs $(printf '%.1f' "$floor_ns") ns)" "-" "-"
counts=$(bench/measure_round.sh "$build")
round_ir=$(sed -n 's/^instructions per round with report: *//p' <<<"$counts")
floor_ir=$(sed -n 's/^instructions per generator floor: *//p' <<<"$counts")
ir_ratio=$(ratio "$round_ir" "$floor_ir")
row "round + report / floor, instructions" "$ir_ratio x ($round_ir vs $floor_ir)" "-" "-"

# --- The simulation, where the round's speed shows: whole fights on one thread.
echo "simulation: $rounds runs..." >&2
sim_rates=()
for ((i = 0; i < rounds; ++i)); do
    sim_rates+=("$("$bench/kampfprognose_bench" --benchmark_filter='^simulationRounds$' \
        --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null |
        awk -F, '/simulationRounds/ {print $NF}')")
done
sim_rate=$(printf '%s\n' "${sim_rates[@]}" | median)
row "simulation, one thread" "$(awk -v r="$sim_rate" 'BEGIN {printf "%.1f", r / 1e6}') million rounds/s" "-" "-"

# --- Start-up to the first frame and peak memory, against a minimal Qt Widgets program and
# against the bare form (the window's controls and nothing else, bench/bare_form.cpp).
startup_rows() { # platform label, the benchmark's output
    local out=$2 first rss bare_first bare_rss
    echo "$out" >&2
    # Each figure's line comes twice: against the minimal program, then against the bare form.
    nth() { # the figure's line, which of them, its unit
        awk -v pattern="^$1" -v want="$2" -v unit="$3" \
            '$0 ~ pattern && ++n == want {print $NF " x (" $(NF - 2) " vs " $(NF - 1) " " unit ")"}' <<<"$out"
    }
    first=$(nth "first frame" 1 ms)
    rss=$(nth "peak RSS" 1 MiB)
    bare_first=$(nth "first frame" 2 ms)
    bare_rss=$(nth "peak RSS" 2 MiB)
    row "start-up to first frame, $1" "$first" "-" "-"
    row "peak RSS at first frame, $1" "$rss" "-" "-"
    row "start-up to first frame against the bare form, $1" "$bare_first" "<= 1.05x" "$(verdict "${bare_first%% *}" 1.05)"
    row "peak RSS at first frame against the bare form, $1" "$bare_rss" "<= 1.05x" "$(verdict "${bare_rss%% *}" 1.05)"
}
echo "start-up: $launches alternating launches of each side, offscreen..." >&2
startup_rows offscreen "$(QT_QPA_PLATFORM=offscreen "$bench/startup_bench" "$launches" \
    "$bench/startup_probe" "$bench/minimal_window" "$bench/bare_form")"

# Instructions of the whole process (start-up, first frame, shutdown), which the load of a
# shared machine does not move; under X they are the program's own, not the server's.
startup_instructions() { # platform label
    local program baseline
    program=$(instructions_of "$bench/startup_probe")
    baseline=$(instructions_of "$bench/minimal_window")
    row "start-up instructions (whole process), $1" \
        "$(ratio "$program" "$baseline") x ($(millions "$program") vs $(millions "$baseline") M)" "-" "-"
}
instructions_of() { # program -> instructions of one run under callgrind ($runner in front, if set)
    # Only the program's own process: under X, Qt forks a helper (dbus-launch) that reports too.
    ${runner:-} valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        awk '/Command:/ && !pid {pid = $1} $1 == pid && /Collected :/ {print $NF}'
}
millions() { awk -v n="$1" 'BEGIN {printf "%.1f", n / 1e6}'; }
QT_QPA_PLATFORM=offscreen startup_instructions offscreen

# The same on a fresh Xvfb display with openbox (scripts/with_display.sh), so "maximized" means
# what it does on a desktop.
echo "start-up: the same under Xvfb with openbox..." >&2
startup_rows "Xvfb + openbox" "$(scripts/with_display.sh "$bench/startup_bench" "$launches" \
    "$bench/startup_probe" "$bench/minimal_window" "$bench/bare_form")"
runner=scripts/with_display.sh startup_instructions "Xvfb + openbox"

# --- The first attack-mode dialog and the first round in a fresh program, under Xvfb.
echo "first actions: 9 launches..." >&2
first_out=$(bench/first_actions.sh 9 "$build")
echo "$first_out" >&2
first_dialog=$(sed -n 's/^first mode dialog.*median \([0-9.]*\) ms.*/\1/p' <<<"$first_out")
first_round=$(sed -n 's/^first round.*median \([0-9.]*\) ms.*/\1/p' <<<"$first_out")
row "first mode dialog after \"Werte übernehmen\", median" "$first_dialog ms" "<= 16 ms" "$(verdict "$first_dialog" 16)"
row "first round until painted, median" "$first_round ms" "<= 16 ms" "$(verdict "$first_round" 16)"

# --- The round button clicked through its real handler, offscreen, with the repaint.
echo "click: $clicks clicks, then the same under callgrind..." >&2
click_out=$("$bench/click_bench" "$clicks" 2>/dev/null)
echo "$click_out" >&2
click_us=$(sed -n 's/.*median \([0-9.]*\) us.*/\1/p' <<<"$click_out")
row "click on \"Eine Runde generieren\", median" "$click_us us" "< 250 us" "$(verdict "$click_us" 249.999)"
click_ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='*clickTimed*' \
    "$bench/click_bench" "$clicks" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
row "click, instructions" "$(awk -v n="$click_ir" -v c="$clicks" 'BEGIN {printf "%.0f", n / c}') per click" \
    "(stated)" "-"

# --- The same click on the whole program (forecast, fight log, copy of the unsaved fight)
# against the bare main window, by turns: in fights of LP 100, and late in a long fight.
echo "click on the whole program: usual fights, then rounds 200 and 1000 of a long fight..." >&2
program_out=$("$bench/program_click_bench" 2>/dev/null)
echo "$program_out" >&2
against() { # line start -> "R x (A vs B us)"
    sed -n "s/^$1: \([^,]*\),.*/\1/p" <<<"$program_out"
}
written() { # line start -> milliseconds until the copy was written
    sed -n "s/^$1: .*copy written after \([0-9]*\) us/\1/p" <<<"$program_out" |
        awk '{printf "%.1f", $1 / 1000}'
}
row "click, program / bare window, fights of LP 100" \
    "$(against 'click, program with forecast \/ bare window')" "(stated)" "-"
row "the same, forecast hidden / bare window" \
    "$(against 'click, program with forecast hidden \/ bare window')" "(stated)" "-"
for round in 200 1000; do
    late=$(against "click at round $round, program \/ bare window")
    late_ms=$(awk -v us="$(sed 's/.*(\([0-9]*\) vs.*/\1/' <<<"$late")" 'BEGIN {printf "%.2f", us / 1000}')
    row "click at round $round of a long fight, program / bare" "$late" "<= 16 ms" \
        "$(verdict "$late_ms" 16)"
done
row "copy on disk after the click, LP 100 / round 1000" \
    "$(written 'click, program with forecast \/ bare window') / $(written 'click at round 1000, program \/ bare window') ms (worker)" "(stated)" "-"

# --- The forecast panel: one update, the largest fights, the round button shown / hidden.
echo "forecast: updates, the largest fights, clicks shown and hidden by turns..." >&2
forecast_out=$("$bench/forecast_bench" 2>/dev/null)
echo "$forecast_out" >&2
update_us=$(sed -n 's/^update, LP 100 vs 100: median \([0-9.]*\) us.*/\1/p' <<<"$forecast_out")
update_ms=$(awk -v u="$update_us" 'BEGIN {printf "%.2f", u / 1000}')
row "forecast update, LP 100 vs 100, median" "$update_ms ms" "<= 16 ms" "$(verdict "$update_ms" 16)"
held_ms=$(sed -n 's/^update, LP 1000 vs 1000: window held \([0-9.]*\) ms.*/\1/p' <<<"$forecast_out")
row "window held by a forecast of LP 1000 vs 1000" "$held_ms ms" "<= 50 ms" "$(verdict "$held_ms" 50)"
row "click, forecast shown / hidden, medians" \
    "$(sed -n 's/^click, forecast shown \/ hidden: //p' <<<"$forecast_out")" "(stated)" "-"

# --- The weapon comparison: all rows of a fighter on one core, and clicks while it runs.
echo "weapon comparison: all rows on one core, then clicks while LP 1000 rows are computed..." >&2
comparison_ms() { # LP -> processor milliseconds for all rows (one core; wall time counts waits)
    taskset -c 0 "$bench/weapon_comparison_bench" --benchmark_filter="^allRows/$1\$" \
        --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null |
        awk -F, -v name="allRows/$1" '$1 == "\"" name "\"" {printf "%.2f", $4}'
}
for lp in 100 20; do
    budget=$([[ $lp == 100 ]] && echo 1000 || echo 100)
    ms=$(comparison_ms "$lp")
    row "weapon comparison, all rows, LP $lp vs $lp, one core" "$ms ms" "<= $budget ms" \
        "$(verdict "$ms" "$budget")"
done
clicks_out=$("$bench/weapon_comparison_click_bench" 2>/dev/null)
echo "$clicks_out" >&2
longest=$(sed -n 's/.*thread time median [0-9.]* ms, longest \([0-9.]*\) ms.*/\1/p' <<<"$clicks_out" |
    sort -g | tail -n1)
row "longest click while the comparison runs, window's time" "$longest ms" "<= 16 ms" \
    "$(verdict "$longest" 16)"

echo
printf '| %-54s | %-34s | %-9s | %-7s |\n' figure measured budget result
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..56})" "$(printf -- '-%.0s' {1..36})" \
    "$(printf -- '-%.0s' {1..11})" "$(printf -- '-%.0s' {1..9})"
printf '%s\n' "${rows[@]}"
