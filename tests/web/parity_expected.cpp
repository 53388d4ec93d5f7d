// Plays the next rounds of each fight file with the native engine and writes them as JSON:
// {"<file name>": [{"numbers": [26], "roundLine": "…"}, …], …}. The parity test compares the
// WebAssembly module's rounds with these. A round is played only while the window's round
// button would be enabled.
#include "engine/round.h"
#include "engine/round_report.h"
#include "fightfile/fight_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

constexpr int kRounds = 50;

nlohmann::json playOn(const kampf::SavedFight& fight) {
    using namespace kampf;
    CombatSession session = fight.session;
    Dice dice(fight.diceState);
    bool lost = false;
    if (!fight.history.empty()) {
        const RoundReport last(fight.history.rounds().back().after);
        lost = last.fighter1Lost() || last.fighter2Lost();
    }
    nlohmann::json rounds = nlohmann::json::array();
    for (int n = 0; n < kRounds && !lost; ++n) {
        resolveRound(session, dice, fight.panels[0].damageText, fight.panels[1].damageText);
        const RoundReport report(session);
        rounds.push_back({{"numbers", report.numbers()}, {"roundLine", report.roundLine()}});
        lost = report.fighter1Lost() || report.fighter2Lost();
    }
    return rounds;
}

} // namespace

int main(int argc, char** argv) {
    nlohmann::json expected = nlohmann::json::object();
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto result = kampf::readFightFile(text.str());
        if (const auto* error = std::get_if<kampf::FightFileError>(&result)) {
            std::cerr << argv[i] << ": " << error->message << '\n';
            return 1;
        }
        expected[std::filesystem::path(argv[i]).filename().string()] =
            playOn(std::get<kampf::SavedFight>(result));
    }
    std::cout << expected.dump() << '\n';
    return 0;
}
