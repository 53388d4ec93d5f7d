#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for a while, starting
# from the seed corpus in fuzz/corpus/<target>. Usage: scripts/fuzz.sh [seconds per target]
# New inputs go to build-fuzz/corpus/<target>; a crash leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

scripts/setup.sh
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKAMPF_FUZZ=ON -DKAMPF_SANITIZE=ON \
    -DKAMPF_BUILD_TESTS=OFF -DKAMPF_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"

status=0
for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    mkdir -p "build-fuzz/corpus/$target"
    log="build-fuzz/$target.log"
    echo "== $target for $seconds s"
    if ! (cd build-fuzz && "fuzz/${target}_fuzz" -max_total_time="$seconds" \
        -print_final_stats=1 "corpus/$target" "../$seeds") >"$log" 2>&1; then
        status=1
        tail -n 40 "$log"
    fi
    grep -E "^stat::number_of_executed_units|^SUMMARY" "$log" || true
done
exit "$status"
