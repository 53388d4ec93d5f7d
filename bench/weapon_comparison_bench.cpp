// The weapon comparison's work: every row of a fighter who may carry every weapon (Stärke and
// Geschick 100: 49 weapons, 63 choices with the attack modes), on one thread. The rows share
// what they can: the opponent's attack is the same in all of them, and choices with the same
// damage code (19 codes among the 63) are computed once. For comparison, the same rows each
// computed as the forecast computes one fight, round distribution included.

#include "forecast/weapon_comparison.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace kampf;

FightSetup fight(std::int32_t lp) {
    FightSetup setup;
    auto& [f1, f2] = setup.fighters;
    f1.values = {lp, lp, 11, 10, 0, 0, 100, 100, 70, 1, 0, 0, 0};
    f2.values = {lp, lp, 12, 9, 0, 0, 70, 70, 70, 2, 0, 0, 0};
    f2.damageText = "1W6+2";
    return setup;
}

// Argument: the LP of both fighters.
void allRows(benchmark::State& state) {
    const FightSetup setup = fight(static_cast<std::int32_t>(state.range(0)));
    const std::vector<WeaponChoice> choices = weaponChoices(1, 100, 100).allowed;
    for (auto _ : state)
        benchmark::DoNotOptimize(compareWeapons(setup, 1, choices));
    state.counters["rows"] = static_cast<double>(choices.size());
}
BENCHMARK(allRows)->Arg(20)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void allRowsEachAsOneForecast(benchmark::State& state) {
    FightSetup setup = fight(static_cast<std::int32_t>(state.range(0)));
    const std::vector<WeaponChoice> choices = weaponChoices(1, 100, 100).allowed;
    for (auto _ : state) {
        for (const WeaponChoice& choice : choices) {
            setup.fighters[0].damageText = std::string(choice.damageCode);
            benchmark::DoNotOptimize(computeExactOdds(setup));
        }
    }
}
BENCHMARK(allRowsEachAsOneForecast)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
