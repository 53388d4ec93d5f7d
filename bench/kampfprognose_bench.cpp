// The two costs of kampfprognose: the exact odds, which grow with the product of the two LP
// values and with the rounds a slow fight lasts, and the simulation, measured in rounds per
// second on one thread.

#include "forecast/exact_odds.h"
#include "tools/kampfprognose/simulation.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace kampf;

FightSetup fight(std::int32_t lp, std::int32_t attack1, std::int32_t attack2, std::string code1,
                 std::string code2) {
    FightSetup setup;
    auto& [f1, f2] = setup.fighters;
    f1.values = {lp, lp, attack1, 10, 0, 0, 70, 70, 70, 1, 0, 0, 0};
    f2.values = {lp, lp, attack2, 8, 0, 0, 70, 70, 70, 2, 0, 0, 0};
    f1.damageText = std::move(code1);
    f2.damageText = std::move(code2);
    return setup;
}

// Arguments: LP of both fighters, and the attack value of both (a low one makes a long,
// slow fight whose distribution of rounds has a long tail).
void exactOdds(benchmark::State& state) {
    const auto lp = static_cast<std::int32_t>(state.range(0));
    const auto attack = static_cast<std::int32_t>(state.range(1));
    const FightSetup setup = fight(lp, attack, attack, "2x(2W6-3)", "1W6+2");
    for (auto _ : state)
        benchmark::DoNotOptimize(computeExactOdds(setup));
}
BENCHMARK(exactOdds)
    ->Args({15, 14})
    ->Args({100, 14})
    ->Args({100, 3})
    ->Args({1000, 14})
    ->Unit(benchmark::kMillisecond);

// Whole fights on one thread, counted in rounds.
void simulationRounds(benchmark::State& state) {
    const FightSetup setup = fight(15, 14, 12, "1W6", "2W6");
    std::uint64_t rounds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const SimulationResult result = simulateFights(setup, {10000, seed++, 10000, 1});
        rounds += result.rounds;
    }
    state.counters["rounds/s"] =
        benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}
BENCHMARK(simulationRounds)->Unit(benchmark::kMillisecond);

} // namespace
