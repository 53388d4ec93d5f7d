/*
 * Plays a single fight round by round and keeps what the log needs. A round overwrites the
 * session, so the LP and AP from before it are copied first and the session after it is stored
 * beside them.
 */
#include "tools/kampfprognose/fight_log.h"

#include "engine/round.h"
#include "engine/round_report.h"

namespace kampf {

LoggedRound loggedRound(const PlayedRound& round) {
    return {round.after,
            round.before.fighter1.lp,
            round.before.fighter1.ap,
            round.before.fighter2.lp,
            round.before.fighter2.ap,
            round.draw.source == RollSource::Table};
}

FightLog playFightLog(const FightSetup& setup, Dice dice, std::int32_t roundLimit,
                      const std::optional<CombatSession>& start) {
    FightLog log;
    CombatSession session = start ? *start : setup.session();
    // With a limit of 0 nothing is played and the log comes back cut off and empty.
    for (std::int32_t round = 0; round < roundLimit; ++round) {
        LoggedRound entry;
        entry.lpBefore1 = session.fighter1.lp;
        entry.apBefore1 = session.fighter1.ap;
        entry.lpBefore2 = session.fighter2.lp;
        entry.apBefore2 = session.fighter2.ap;
        resolveRound(session, dice, setup.fighters[0].damageText, setup.fighters[1].damageText);
        entry.after = session;
        log.rounds.push_back(entry);
        const RoundReport report(session);
        log.lost1 = report.fighter1Lost();
        log.lost2 = report.fighter2Lost();
        // Tested after the round is stored, so the deciding round is in the log. Both flags can be
        // set.
        if (log.lost1 || log.lost2)
            return log;
    }
    log.cutOff = true;
    return log;
}

} // namespace kampf
