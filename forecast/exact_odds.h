#pragma once

#include "forecast/fight_setup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kampf {

// What one attack does in a round, with every die taken as fair: each face of the d20 and of
// the d6 equally likely. The program's dice are draw % n over 2^31 values, which favours the
// low faces by less than 2^-31 each; no simulation can tell that apart, so fair dice are the
// model.
struct AttackOdds {
    double hit = 0.0;     // over 20 and over the defence total
    double parried = 0.0; // over 20, but not over the defence total
    double missed = 0.0;  // 20 or less
    // lpLoss[n]: the chance that the defender loses n LP in one round (index 0 included).
    std::vector<double> lpLoss;
    // Whether any roll at all costs the defender LP; decided on the rolls, not on rounded
    // chances.
    bool canWound = false;

    double expectedLpLoss() const;
};

// Odds of `attacker`'s attack on `defender` in one round. A text that is no damage code
// keeps the attacker's `damage` as it stands, as the round does.
AttackOdds attackOdds(const FighterState& attacker, std::string_view damageText,
                      const FighterState& defender);

// The LP range in which the exact odds are computed: the work grows with the product of the
// two LP values, and below the floor a loss could wrap the LP around.
inline constexpr std::int32_t kMinExactLp = -1000000;
inline constexpr std::int32_t kMaxExactLp = 1000;
// The most LP that one hit may cost: the work and memory grow with it. Damage codes cost at
// most a few dozen; only a damage or armour value read from a fight file can go beyond.
inline constexpr std::int32_t kMaxExactLoss = 1000;

// What keeps a fight out of the exact odds, if anything.
enum class ExactOddsLimit { None, Lp, Loss };
ExactOddsLimit exactOddsLimit(const FightSetup& setup);

// The exact outcome of a whole fight. Within a round each fighter's LP loss depends only on
// the opponent's attack roll, its own defence roll and the opponent's damage roll, so the two
// losses are independent and the fight is a Markov chain over the two LP values that ends
// after the first round leaving a fighter at 3 LP or below.
struct ExactOdds {
    AttackOdds attack1; // fighter 1 attacks fighter 2
    AttackOdds attack2; // fighter 2 attacks fighter 1
    double only1Loses = 0.0;
    double only2Loses = 0.0;
    double bothLose = 0.0;
    double noEnd = 0.0;          // no roll can ever lower either fighter's LP
    double expectedRounds = 0.0; // infinite when the fight cannot end
    // roundShares[n - 1]: the chance that the fight ends with round n. The list stops once
    // the chance left is below 1e-12 (or the work would grow too large); roundsRest is the
    // chance that the fight lasts longer than the list.
    std::vector<double> roundShares;
    double roundsRest = 0.0;
};

// Whether computeExactOdds also works out in which round the fight ends. The chances and the
// expected rounds come without it, and for long fights the distribution is most of the work.
enum class RoundDistribution { Include, Skip };

// The fight must be one that exactOddsLimit lets through. With RoundDistribution::Skip,
// roundShares stays empty and roundsRest 0 (1 for a fight that cannot end).
ExactOdds computeExactOdds(const FightSetup& setup,
                           RoundDistribution rounds = RoundDistribution::Include);

} // namespace kampf
