#include "forecast/exact_odds.h"

#include "engine/damage_code.h"
#include "engine/round_report.h"
#include "engine/wrapping.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

namespace kampf {
namespace {

constexpr std::int32_t kAttackThreshold = 20;
constexpr std::int32_t kD20 = 20;
constexpr std::int32_t kD6 = 6;

// Chances are counted as whole numbers of equally likely cases (400 pairs of d20 rolls times
// 6^k damage rolls) and divided once at the end, so a chance that is a simple fraction comes
// out as the nearest double rather than as a sum of rounded steps.
struct DamageCases {
    std::vector<std::pair<std::int32_t, std::int64_t>> values; // damage and its number of cases
    std::int64_t total = 1;
};

// The attacker's damage this round: the sum of its code's dice plus the modifier, or, for a
// text that is no code, the damage it already holds.
DamageCases damageCases(const FighterState& attacker, std::string_view damageText) {
    const DamageCode* code = findDamageCode(damageText);
    if (code == nullptr)
        return {{{attacker.damage, 1}}, 1};
    std::vector<std::int64_t> sums{1}; // sums[s]: the cases in which the dice so far add to s
    for (std::int32_t die = 0; die < code->dice; ++die) {
        std::vector<std::int64_t> next(sums.size() + kD6, 0);
        for (std::size_t s = 0; s < sums.size(); ++s)
            for (std::size_t face = 1; face <= kD6; ++face)
                next[s + face] += sums[s];
        sums = std::move(next);
    }
    DamageCases damage;
    damage.total = 0;
    for (std::size_t s = 0; s < sums.size(); ++s) {
        if (sums[s] > 0)
            damage.values.emplace_back(static_cast<std::int32_t>(s) + code->modifier, sums[s]);
        damage.total += sums[s];
    }
    return damage;
}

void addLoss(std::vector<std::int64_t>& cases, std::int32_t loss, std::int64_t count) {
    const auto index = static_cast<std::size_t>(loss);
    if (cases.size() <= index)
        cases.resize(index + 1, 0);
    cases[index] += count;
}

// The chance of each outcome of a fight from one state, and the expected rounds to its end.
struct Tally {
    double only1 = 0.0;
    double only2 = 0.0;
    double both = 0.0;
    double rounds = 0.0;

    void add(double weight, const Tally& other) {
        only1 += weight * other.only1;
        only2 += weight * other.only2;
        both += weight * other.both;
        rounds += weight * other.rounds;
    }
};

bool hasLost(std::int32_t lp) {
    return lp <= kLosingLp;
}

// A state in which the fight is over.
Tally finished(std::int32_t lp1, std::int32_t lp2) {
    Tally tally;
    if (hasLost(lp1) && hasLost(lp2))
        tally.both = 1.0;
    else if (hasLost(lp1))
        tally.only1 = 1.0;
    else
        tally.only2 = 1.0;
    return tally;
}

std::int32_t maxLoss(const std::vector<double>& lpLoss) {
    return static_cast<std::int32_t>(lpLoss.size()) - 1;
}

double at(const std::vector<double>& lpLoss, std::int32_t loss) {
    return lpLoss[static_cast<std::size_t>(loss)];
}

// A fighter already at 3 LP or below still fights the round, and the fight ends after it.
Tally oneLastRound(std::int32_t lp1, std::int32_t lp2, const std::vector<double>& loss1,
                   const std::vector<double>& loss2) {
    Tally tally;
    for (std::int32_t a = 0; a <= maxLoss(loss1); ++a)
        for (std::int32_t b = 0; b <= maxLoss(loss2); ++b)
            tally.add(at(loss1, a) * at(loss2, b), finished(lp1 - a, lp2 - b));
    tally.rounds = 1.0;
    return tally;
}

// Both fighters above 3 LP. A round in which neither loses LP leaves the state as it was, so
// each state's value is solved for directly:
//   V(s) = (sum over the other outcomes of P * V(s')) / (1 - P(stay)),
// plus 1 / (1 - P(stay)) rounds. The values fill row by row (fighter 1's LP) and within a row
// by fighter 2's LP, so every state a round can lead to is known. The double sum factors as
// the two losses are independent: W(x, y) = sum_b q(b) V(x, y - b) is kept for the last rows.
Tally solveChain(std::int32_t lp1, std::int32_t lp2, const std::vector<double>& loss1,
                 const std::vector<double>& loss2) {
    const std::int32_t maxA = maxLoss(loss1);
    const std::int32_t maxB = maxLoss(loss2);
    const std::int32_t firstAlive = kLosingLp + 1;
    const std::int32_t xLow = firstAlive - maxA;
    const std::int32_t yLow = firstAlive - maxB;
    const auto width = static_cast<std::size_t>(lp2 - yLow + 1);
    const auto column = [yLow](std::int32_t y) { return static_cast<std::size_t>(y - yLow); };

    double wound1 = 0.0; // 1 - P(fighter 1 loses nothing), summed rather than subtracted
    for (std::int32_t a = 1; a <= maxA; ++a)
        wound1 += at(loss1, a);
    const double stay1 = at(loss1, 0);
    const double leave = wound1 + stay1 * (1.0 - at(loss2, 0));

    const std::size_t ringSize = static_cast<std::size_t>(std::max(maxA, 1));
    std::vector<std::vector<Tally>> ring(ringSize, std::vector<Tally>(width));
    const auto slot = [&](std::int32_t x) -> std::vector<Tally>& {
        return ring[static_cast<std::size_t>(x - xLow) % ringSize];
    };
    std::vector<Tally> row(width);

    for (std::int32_t x = xLow; x <= lp1; ++x) {
        for (std::int32_t y = yLow; y <= lp2; ++y) {
            if (hasLost(x) || hasLost(y)) {
                row[column(y)] = finished(x, y);
                continue;
            }
            Tally sum;
            for (std::int32_t a = 1; a <= maxA; ++a)
                sum.add(at(loss1, a), slot(x - a)[column(y)]);
            for (std::int32_t b = 1; b <= maxB; ++b)
                sum.add(stay1 * at(loss2, b), row[column(y - b)]);
            sum.rounds += 1.0;
            Tally& value = row[column(y)];
            value = Tally{};
            value.add(1.0 / leave, sum);
        }
        if (x == lp1)
            break;
        std::vector<Tally>& mixed = slot(x);
        for (std::int32_t y = firstAlive; y <= lp2; ++y) {
            Tally w;
            for (std::int32_t b = 0; b <= maxB; ++b)
                w.add(at(loss2, b), row[column(y - b)]);
            mixed[column(y)] = w;
        }
    }
    return row[column(lp2)];
}

// One fighter's LP on their own: the chance of each LP value above 3 after n rounds.
class LpWalk {
public:
    LpWalk(std::int32_t lp, const std::vector<double>& lpLoss) : lpLoss_(lpLoss) {
        if (!hasLost(lp)) {
            mass_.assign(static_cast<std::size_t>(lp - kLosingLp), 0.0);
            mass_.back() = 1.0;
            alive_ = 1.0;
        }
    }

    // Plays one round; returns the chance that this round brings the fighter to 3 LP or
    // below. It is summed from the paths that get there, so a round that cannot end the
    // fight gives exactly 0 rather than a rounding remainder.
    double step() {
        const std::size_t losses = lpLoss_.size();
        double falling = 0.0;
        for (std::size_t i = 0; i < mass_.size(); ++i) {
            for (std::size_t a = i + 1; a < losses; ++a)
                falling += lpLoss_[a] * mass_[i];
            double sum = 0.0;
            for (std::size_t a = 0; a < losses && i + a < mass_.size(); ++a)
                sum += lpLoss_[a] * mass_[i + a];
            mass_[i] = sum;
        }
        alive_ = std::max(0.0, alive_ - falling);
        return falling;
    }

    double alive() const { return alive_; }
    std::size_t size() const { return mass_.size(); }

private:
    const std::vector<double>& lpLoss_;
    std::vector<double> mass_; // mass_[i]: chance of LP 4 + i
    double alive_ = 0.0;
};

// The fight lasts past round n exactly when both fighters are still above 3 LP after it, and
// the two walks are independent: with s the chances to be standing before the round and f
// the chances to fall in it, the fight ends in it with f1 s2 + s1 f2 - f1 f2.
void fillRoundShares(ExactOdds& odds, std::int32_t lp1, std::int32_t lp2) {
    constexpr double kNegligible = 1e-12;
    constexpr double kWorkBudget = 4e8;
    LpWalk walk1(lp1, odds.attack2.lpLoss);
    LpWalk walk2(lp2, odds.attack1.lpLoss);
    const double workPerRound = static_cast<double>(walk1.size() * odds.attack2.lpLoss.size() +
                                                    walk2.size() * odds.attack1.lpLoss.size() + 1);
    const auto maxRounds = static_cast<std::size_t>(kWorkBudget / workPerRound) + 1;

    // A fighter who starts at 3 LP or below falls in the first round for certain.
    double standing1 = hasLost(lp1) ? 1.0 : walk1.alive();
    double standing2 = hasLost(lp2) ? 1.0 : walk2.alive();
    double lasting = 1.0;
    while (lasting >= kNegligible && odds.roundShares.size() < maxRounds) {
        const double falling1 = hasLost(lp1) ? standing1 : walk1.step();
        const double falling2 = hasLost(lp2) ? standing2 : walk2.step();
        odds.roundShares.push_back(falling1 * standing2 + standing1 * falling2 -
                                   falling1 * falling2);
        standing1 = hasLost(lp1) ? 0.0 : walk1.alive();
        standing2 = hasLost(lp2) ? 0.0 : walk2.alive();
        lasting = standing1 * standing2;
    }
    odds.roundsRest = lasting;
}

} // namespace

double AttackOdds::expectedLpLoss() const {
    double sum = 0.0;
    for (std::size_t loss = 1; loss < lpLoss.size(); ++loss)
        sum += static_cast<double>(loss) * lpLoss[loss];
    return sum;
}

AttackOdds attackOdds(const FighterState& attacker, std::string_view damageText,
                      const FighterState& defender) {
    const DamageCases damage = damageCases(attacker, damageText);
    std::int64_t hits = 0;
    std::int64_t parries = 0;
    std::vector<std::int64_t> lossCases(1, 0); // out of 400 * damage.total
    AttackOdds odds;
    for (std::int32_t attackRoll = 1; attackRoll <= kD20; ++attackRoll) {
        const std::int32_t attackTotal = wrappingAdd(attacker.attackValue, attackRoll);
        for (std::int32_t defenceRoll = 1; defenceRoll <= kD20; ++defenceRoll) {
            const std::int32_t defenceTotal = wrappingAdd(defender.defenceValue, defenceRoll);
            if (attackTotal <= kAttackThreshold) {
                lossCases[0] += damage.total;
            } else if (attackTotal <= defenceTotal) {
                ++parries;
                lossCases[0] += damage.total;
            } else {
                ++hits;
                for (const auto& [value, count] : damage.values) {
                    const std::int32_t net = wrappingSub(value, defender.armour);
                    odds.canWound = odds.canWound || net > 0;
                    addLoss(lossCases, std::max(net, 0), count);
                }
            }
        }
    }
    constexpr double kPairs = kD20 * kD20;
    odds.hit = static_cast<double>(hits) / kPairs;
    odds.parried = static_cast<double>(parries) / kPairs;
    odds.missed = static_cast<double>(kD20 * kD20 - hits - parries) / kPairs;
    const double allCases = kPairs * static_cast<double>(damage.total);
    for (const std::int64_t cases : lossCases)
        odds.lpLoss.push_back(static_cast<double>(cases) / allCases);
    return odds;
}

ExactOddsLimit exactOddsLimit(const FightSetup& setup) {
    for (const FighterSetup& fighter : setup.fighters) {
        if (fighter.values.lp < kMinExactLp || fighter.values.lp > kMaxExactLp)
            return ExactOddsLimit::Lp;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const FighterSetup& attacker = setup.fighters[i];
        const FighterState& defender = setup.fighters[1 - i].values;
        for (const auto& [value, count] :
             damageCases(attacker.values, attacker.damageText).values) {
            if (wrappingSub(value, defender.armour) > kMaxExactLoss)
                return ExactOddsLimit::Loss;
        }
    }
    return ExactOddsLimit::None;
}

ExactOdds computeExactOdds(const FightSetup& setup, RoundDistribution rounds) {
    const FighterSetup& f1 = setup.fighters[0];
    const FighterSetup& f2 = setup.fighters[1];
    ExactOdds odds;
    odds.attack1 = attackOdds(f1.values, f1.damageText, f2.values);
    odds.attack2 = attackOdds(f2.values, f2.damageText, f1.values);
    const std::vector<double>& loss1 = odds.attack2.lpLoss; // what fighter 1 loses
    const std::vector<double>& loss2 = odds.attack1.lpLoss;
    const std::int32_t lp1 = f1.values.lp;
    const std::int32_t lp2 = f2.values.lp;

    const bool startsOver = hasLost(lp1) || hasLost(lp2);
    if (!startsOver && !odds.attack1.canWound && !odds.attack2.canWound) {
        odds.noEnd = 1.0;
        odds.expectedRounds = std::numeric_limits<double>::infinity();
        odds.roundsRest = 1.0;
        return odds;
    }
    const Tally tally =
        startsOver ? oneLastRound(lp1, lp2, loss1, loss2) : solveChain(lp1, lp2, loss1, loss2);
    odds.only1Loses = tally.only1;
    odds.only2Loses = tally.only2;
    odds.bothLose = tally.both;
    odds.expectedRounds = tally.rounds;
    if (rounds == RoundDistribution::Include)
        fillRoundShares(odds, lp1, lp2);
    return odds;
}

} // namespace kampf
