#pragma once

#include "engine/round.h"
#include "fightfile/fight_file.h"

#include <string>

namespace kampf::bench {

// A fight of `rounds` rounds with a billion LP on each side, so that it goes on: a round from
// the table every tenth round and a take-over every thousandth, as a long evening has them.
inline SavedFight longFight(int rounds) {
    SavedFight fight;
    fight.panels[0].numberTexts = {"1000000000", "1000000000", "14", "9", "70", "70", "70"};
    fight.panels[1].numberTexts = {"1000000000", "1000000000", "12", "10", "70", "70", "70"};
    fight.panels[0].weaponIndex = 0;
    fight.panels[0].damageText = "2W6";
    fight.panels[1].damageText = "1W6+1";
    fight.roundLineBeforeFight = std::string(kRoundLineAtStart);
    CombatSession session;
    session.fighter1 = {1000000000, 1000000000, 14, 9, 0, 0, 70, 70, 70, 2, 0, 0, 0};
    session.fighter2 = {1000000000, 1000000000, 12, 10, 0, 0, 70, 70, 70, 3, 0, 0, 0};
    Dice dice;
    for (int round = 0; round < rounds; ++round) {
        PlayedRound played{session, dice.state(), {}, {}, {}};
        if (round % 10 == 9) {
            CombatSession spare = session;
            Dice spareDice = dice;
            played.draw = playGeneratedRound(spare, spareDice, "2W6", "1W6+1");
            played.draw.source = RollSource::Table;
            playTableRound(session, played.draw);
        } else {
            played.draw = playGeneratedRound(session, dice, "2W6", "1W6+1");
        }
        played.after = session;
        fight.history.record(played);
        if (round % 1000 == 999)
            session.fighter1.attackValue = 13 + (round / 1000) % 3; // a take-over
    }
    fight.session = session;
    fight.diceState = dice.state();
    return fight;
}

} // namespace kampf::bench
