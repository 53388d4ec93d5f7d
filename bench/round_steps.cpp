// Runs N rounds with their reports, or N times the generator floor, and nothing else, so that
// an instruction counter (callgrind) sees what one round costs: run it with two values of N
// and divide the difference. Usage: round_steps round|floor N

#include "engine/dice.h"
#include "engine/round.h"
#include "engine/round_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace kampf;

constexpr std::int32_t kEndless = 1'000'000'000;

// Fighters with so many LP that no fight ends; the round number stays at one or two digits, as
// in a real fight. The loop itself costs a compare and a store beyond the floor's.
std::int64_t runRounds(long count) {
    CombatSession session;
    session.fighter1 = {kEndless, kEndless, 18, 10, 0, 0, 70, 70, 70, 1, 0, 0, 0};
    session.fighter2 = {kEndless, kEndless, 17, 3, 0, 0, 70, 70, 70, 0, 0, 0, 0};
    Dice dice;
    const std::string code1 = "1W6";
    const std::string code2 = "2W6";
    std::int64_t checksum = 0;
    for (long i = 0; i < count; ++i) {
        if (session.roundCount == 99)
            session.roundCount = 0;
        resolveRound(session, dice, code1, code2);
        const RoundReport report(session);
        checksum += report.number(0) + static_cast<std::int64_t>(report.roundLine().size());
    }
    return checksum;
}

std::int64_t runFloor(long count) {
    Dice dice;
    std::int64_t checksum = 0;
    for (long i = 0; i < count; ++i) {
        checksum += dice.rollDie(6) + dice.rollDie(6) + dice.rollDie(6);
        checksum += dice.rollDie(20) + dice.rollDie(20) + dice.rollDie(20) + dice.rollDie(20);
    }
    return checksum;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s round|floor N\n", argv[0]);
        return 2;
    }
    const long count = std::strtol(argv[2], nullptr, 10);
    const bool round = std::strcmp(argv[1], "round") == 0;
    std::printf("%lld\n", static_cast<long long>(round ? runRounds(count) : runFloor(count)));
    return 0;
}
