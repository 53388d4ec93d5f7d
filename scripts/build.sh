#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh [normal|sanitize] [extra cmake args]
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-normal}
shift || true
case "$kind" in
normal) dir=build; flags=() ;;
sanitize) dir=build-sanitize; flags=(-DKAMPF_SANITIZE=ON -DKAMPF_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
*) echo "usage: $0 [normal|sanitize]" >&2; exit 2 ;;
esac

werror=OFF
if [[ -n "${CI:-}" ]]; then
    werror=ON
fi

cmake -S . -B "$dir" -G Ninja -DKAMPF_WARNINGS_AS_ERRORS="$werror" "${flags[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
