#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for a while, starting
# from the seed corpus in fuzz/corpus/<target>. Usage: scripts/fuzz.sh [seconds per target]
# New inputs go to build-fuzz/corpus/<target>; a crash leaves its input in build-fuzz/. Exits
# non-zero when any target fails, after printing its report and its input.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

werror=OFF
if [[ -n "${CI:-}" ]]; then
    werror=ON
fi

scripts/setup.sh
# Every fuzz/NAME_fuzz.cpp is a target; a target without seeds starts from nothing.
targets=()
for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
done
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKAMPF_FUZZ=ON -DKAMPF_SANITIZE=ON \
    -DKAMPF_BUILD_TESTS=OFF -DKAMPF_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKAMPF_WARNINGS_AS_ERRORS="$werror" >/dev/null
# Only the fuzz targets and the libraries they link: the window is not needed here.
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}"

status=0
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    seeds=()
    if [[ -d fuzz/corpus/$target ]]; then
        seeds=("../fuzz/corpus/$target")
    fi
    log="build-fuzz/$target.log"
    echo "== $target for $seconds s"
    if ! (cd build-fuzz && "fuzz/${target}_fuzz" -max_total_time="$seconds" \
        -print_final_stats=1 "corpus/$target" "${seeds[@]}") >"$log" 2>&1; then
        status=1
        # The report without the lines that announce each new input of the corpus.
        echo "$target failed:"
        grep -Ev '^#[0-9]+[[:space:]]' "$log" | tail -n 120
        # The input that failed, so that a run whose folder is gone can still replay it.
        artifact=$(sed -n 's/.*Test unit written to \(\S*\).*/\1/p' "$log" | tail -n 1)
        if [[ -n $artifact && -f build-fuzz/$artifact ]]; then
            echo "Input build-fuzz/${artifact#./} as base64 (base64 -d > input; fuzz/${target}_fuzz input):"
            head -c 65536 "build-fuzz/$artifact" | base64
        fi
    fi
    # Executions, seconds and the coverage reached, one line per target.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -n 1)
    echo "$target: ${runs:-?} runs in ${took:-?} s, ${coverage:-no coverage line}"
done
exit "$status"
