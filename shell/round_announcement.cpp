/*
 * Joins the round line, both attack sentences and the fighters' values after the round into one
 * text to be read aloud.
 */
#include "shell/round_announcement.h"

#include "engine/attack_sentence.h"
#include "engine/round_report.h"

namespace kampf {

std::string roundAnnouncement(const PlayedRound& round) {
    const RoundReport report(round.after);
    const auto [first, second] = roundSentences(round.before, round.after);
    const auto standing = [](int number, const FighterState& fighter) {
        return "Kämpfer " + std::to_string(number) + ": " + std::to_string(fighter.lp) + " LP, " +
               std::to_string(fighter.ap) + " AP.";
    };
    // The full stops after the first three parts are added here; standing brings its own.
    return std::string(report.roundLine()) + ". " + first + ". " + second + ". " +
           standing(1, round.after.fighter1) + " " + standing(2, round.after.fighter2);
}

} // namespace kampf
