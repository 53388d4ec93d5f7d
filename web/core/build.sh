#!/usr/bin/env bash
# Builds the rules core as a WebAssembly module: web/core/build.sh OUTDIR
# Writes OUTDIR/kampfcore.mjs, an ES module that loads kampfcore.wasm beside it, for the
# browser and a Web Worker; under Node the caller hands it the .wasm's bytes as `wasmBinary`
# (emscripten 3.1.6's Node loader is no ES module). Needs Debian's emscripten (scripts/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: web/core/build.sh OUTDIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# emcc runs its JavaScript optimizer in Node and needs acorn from Debian's node-acorn; a Node
# that is not Debian's own does not look in Debian's folder of Node modules.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 -E '/nodejs/acorn$' || true)
if [[ -n $acorn ]]; then
    export NODE_PATH=$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}
fi
# Debian's cache of system libraries is read-only and already holds every variant we link;
# emcc only needs somewhere writable for its own lock and temporary files.
export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}

sources=(
    engine/attack_sentence.cpp engine/damage_code.cpp engine/round.cpp engine/round_dice.cpp
    engine/round_report.cpp
    platform/number_conversion.cpp platform/exception_text.cpp
    setup/weapon_catalog.cpp setup/attack_modes.cpp setup/attack_mode_choice.cpp
    setup/apply_fighter_values.cpp
    forecast/exact_odds.cpp forecast/round_bins.cpp forecast/weapon_comparison.cpp
    fightfile/fight_file.cpp roster/roster.cpp
    desk/desk.cpp desk/desk_json.cpp
    shell/fight_log_table.cpp shell/fight_file_texts.cpp shell/german_numbers.cpp
    shell/forecast_text.cpp shell/round_announcement.cpp
    web/core/web_fight.cpp web/core/bindings.cpp
)

# nlohmann-json is header-only; its folder is linked in alone, since the rest of /usr/include
# belongs to the native C library.
json=$(dirname "$(dpkg -L nlohmann-json3-dev | grep -m1 -E '/nlohmann/json.hpp$')")
mkdir -p "$out/.include"
ln -sfn "$json" "$out/.include/nlohmann"

cd "$root"
flags=(-std=c++20 -Os -fexceptions -Wall -Wextra -Wpedantic -I"$root" -isystem "$out/.include")
# One object per source, two at a time; the link then makes the module.
mkdir -p "$out/.obj"
objects=()
for source in "${sources[@]}"; do
    objects+=("$out/.obj/${source//\//_}.o")
done
printf '%s\n' "${sources[@]}" | xargs -P "${KAMPF_JOBS:-2}" -I{} sh -c \
    'em++ "$@" -c "$0" -o "'"$out"'/.obj/$(echo "$0" | tr / _).o"' {} "${flags[@]}"
em++ "${flags[@]}" "${objects[@]}" \
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createKampfCore \
    -sENVIRONMENT=web,worker \
    -sALLOW_MEMORY_GROWTH=1 \
    -sEXPORTED_FUNCTIONS=_kampf_call \
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap \
    -o "$out/kampfcore.mjs"
