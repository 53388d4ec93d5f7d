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

std::int64_t runRounds(long count) {
    CombatSession session;
    Dice dice;
    const std::string code1 = "1W6";
    const std::string code2 = "2W6";
    std::int64_t checksum = 0;
    for (long i = 0; i < count; ++i) {
        session.fighter1.lp = session.fighter1.ap = 15;
        session.fighter2.lp = session.fighter2.ap = 15;
        session.roundCount %= 99; // fights are short: one- and two-digit rounds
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
