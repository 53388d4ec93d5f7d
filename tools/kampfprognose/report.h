#pragma once

#include "forecast/exact_odds.h"
#include "forecast/weapon_comparison.h"
#include "tools/kampfprognose/fight_log.h"
#include "tools/kampfprognose/options.h"
#include "tools/kampfprognose/simulation.h"

#include <ostream>

namespace kampf {

// The exact odds, as aligned German text or, with --json, as one JSON object.
void writeOdds(std::ostream& out, const ForecastOptions& options, const ExactOdds& odds);

// The simulation's figures with their 95 % intervals, beside the exact ones when there are
// any (`exact` may be null when the LP are beyond the exact computation).
void writeSimulation(std::ostream& out, const ForecastOptions& options, const ExactOdds* exact,
                     const SimulationResult& result);

// Every weapon the compared fighter may carry, best first, and the weapons turned down with
// their reasons: an aligned German table or, with --json, one object.
void writeWeaponComparison(std::ostream& out, const ForecastOptions& options,
                           const std::vector<ComparisonRow>& rows,
                           const std::vector<RefusedWeapon>& refused);

// One fight round by round: German text to paste into a game's notes, or with --json the
// rounds with the round number and the report's 26 numbers under the engine's field names.
void writeFightLog(std::ostream& out, const ForecastOptions& options, const FightLog& log);

} // namespace kampf
