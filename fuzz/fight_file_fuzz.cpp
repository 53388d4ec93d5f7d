// Reads arbitrary bytes as a fight file. The reader must never crash, and a fight it accepts
// must write back to a text that reads as the same fight and writes the same text again. Every
// round it accepts with a known roll (a line such as "T 6 1 3 | 2 | 20 1 12 9") must replay
// from its state before to its state after, the generator's rounds from the generator.

#include "engine/round.h"
#include "fightfile/fight_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kampf;
    const auto read = readFightFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* fight = std::get_if<SavedFight>(&read);
    if (fight == nullptr)
        return 0;
    for (const PlayedRound& round : fight->history.rounds()) {
        if (!round.draw.known())
            continue;
        CombatSession session = round.before;
        Dice dice(round.diceBefore);
        check(replayRound(session, dice, round.draw) && session == round.after);
    }
    const std::string written = writeFightFile(*fight);
    const auto again = readFightFile(written);
    const auto* back = std::get_if<SavedFight>(&again);
    check(back != nullptr && *back == *fight);
    check(writeFightFile(*back) == written);
    return 0;
}
