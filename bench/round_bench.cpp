// One round plus its report, beside its floor: the bare chain of the same seven generator
// steps with their reductions. The ratio of the two is what the round's own logic costs.

#include "engine/dice.h"
#include "engine/round.h"
#include "engine/round_report.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace kampf;

void roundWithReport(benchmark::State& state) {
    CombatSession session;
    // So many LP that no fight ends, as in round_steps.
    constexpr std::int32_t kEndless = 1'000'000'000;
    session.fighter1 = {kEndless, kEndless, 18, 10, 0, 0, 70, 70, 70, 1, 0, 0, 0};
    session.fighter2 = {kEndless, kEndless, 17, 3, 0, 0, 70, 70, 70, 0, 0, 0, 0};
    Dice dice;
    // Texts as the window hands them over: owned strings read every round.
    const std::string code1 = "1W6";
    const std::string code2 = "2W6";
    for (auto _ : state) {
        // Round numbers of one or two digits, as in a real fight.
        if (session.roundCount == 99)
            session.roundCount = 0;
        resolveRound(session, dice, code1, code2);
        const RoundReport report(session);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(roundWithReport);

void generatorFloor(benchmark::State& state) {
    Dice dice;
    for (auto _ : state) {
        std::int32_t sum = dice.rollDie(6) + dice.rollDie(6) + dice.rollDie(6);
        sum += dice.rollDie(20) + dice.rollDie(20) + dice.rollDie(20) + dice.rollDie(20);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(generatorFloor);

} // namespace
