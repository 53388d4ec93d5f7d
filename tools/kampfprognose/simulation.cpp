/*
 * Plays many fights and counts their outcomes, handing out blocks of fights to several threads
 * through an atomic counter. The dice of a block start from a state that depends on the seed and
 * the block number alone, and the counts are integer sums. The totals therefore do not depend on
 * the number of threads or on which of them plays which block.
 */
#include "tools/kampfprognose/simulation.h"

#include "engine/dice.h"
#include "engine/round.h"
#include "engine/round_report.h"
#include "engine/wrapping.h"
#include "tools/kampfprognose/fight_log.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace kampf {
namespace {

// One draw takes the state to state * kMultiplier + kIncrement modulo 2^64. Both constants must
// match the generator in Dice, or the jumps below would leave its sequence.
constexpr std::uint64_t kMultiplier = (std::uint64_t{346} << 32) + 20021;
constexpr std::uint64_t kIncrement = 1;
// To be called after the round, with the defender's LP from before it: 20 before and 13 now add 7
// to the sum and 49 to the squares. The squares preserve the spread without storing single rounds.
void countAttack(SimulationResult::Attack& attack, const FighterState& attacker,
                 const FighterState& defender, std::int32_t lpBefore) {
    const AttackResult outcome = attackResult(attacker, defender);
    attack.hits += outcome == AttackResult::Hit ? 1 : 0;
    attack.parries += outcome == AttackResult::Parried ? 1 : 0;
    // Within the allowed values a round costs at most 24 LP, so the difference never wraps.
    const auto loss = static_cast<std::uint64_t>(wrappingSub(lpBefore, defender.lp));
    attack.lpLoss += loss;
    attack.lpLossSquares += loss * loss;
}

// Adds one to `fights` and to exactly one of the four outcomes. endedInRound must already have
// roundLimit entries, and the dice run on from one fight to the next.
void playFight(const FightSetup& setup, Dice& dice, std::int32_t roundLimit,
               SimulationResult& result) {
    CombatSession session = setup.session();
    const std::string& text1 = setup.fighters[0].damageText;
    const std::string& text2 = setup.fighters[1].damageText;
    FighterState& f1 = session.fighter1;
    FighterState& f2 = session.fighter2;
    ++result.fights;
    for (std::int32_t round = 1; round <= roundLimit; ++round) {
        // Copied first because resolveRound changes the LP behind f1 and f2.
        const std::int32_t lp1 = f1.lp;
        const std::int32_t lp2 = f2.lp;
        resolveRound(session, dice, text1, text2);
        ++result.rounds;
        countAttack(result.attacks[0], f1, f2, lp2);
        countAttack(result.attacks[1], f2, f1, lp1);
        // Tested after the whole round, so both fighters can lose in it.
        const bool lost1 = f1.lp <= kLosingLp;
        const bool lost2 = f2.lp <= kLosingLp;
        if (lost1 || lost2) {
            result.only1Loses += lost1 && !lost2 ? 1 : 0;
            result.only2Loses += lost2 && !lost1 ? 1 : 0;
            result.bothLose += lost1 && lost2 ? 1 : 0;
            const auto rounds = static_cast<std::uint64_t>(round);
            result.finishedRounds += rounds;
            result.finishedRoundSquares += rounds * rounds;
            ++result.endedInRound[static_cast<std::size_t>(round - 1)];
            return;
        }
    }
    ++result.cutOff;
}

} // namespace

// Jumps ahead in at most 64 turns by combining maps for powers of two: 5 draws, binary 101, join
// the maps of 1 and 4 draws. Unsigned overflow supplies the modulo 2^64.
std::uint64_t advanceDiceState(std::uint64_t state, std::uint64_t steps) {
    // (mul, add) is the map of 2^k draws; (accMul, accAdd) the map of the draws taken so far.
    std::uint64_t mul = kMultiplier;
    std::uint64_t add = kIncrement;
    std::uint64_t accMul = 1;
    std::uint64_t accAdd = 0;
    for (; steps != 0; steps >>= 1) {
        if ((steps & 1) != 0) {
            accMul *= mul;
            accAdd = accAdd * mul + add;
        }
        // Applying a map twice gives x * mul * mul + add * (mul + 1), so `add` must be updated
        // while `mul` still has its old value.
        add *= mul + 1;
        mul *= mul;
    }
    return accMul * state + accAdd;
}

// Block 0 starts from the same state as Dice(seed). Later blocks start on the same sequence, a
// mixed number of draws further on.
std::uint64_t blockStartState(std::uint64_t seed, std::uint64_t block) {
    if (block == 0)
        return seed;
    // The finaliser of SplitMix64: every input bit reaches every output bit.
    std::uint64_t z = seed + block * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return advanceDiceState(seed, z);
}

void SimulationResult::merge(const SimulationResult& other) {
    fights += other.fights;
    only1Loses += other.only1Loses;
    only2Loses += other.only2Loses;
    bothLose += other.bothLose;
    cutOff += other.cutOff;
    rounds += other.rounds;
    finishedRounds += other.finishedRounds;
    finishedRoundSquares += other.finishedRoundSquares;
    for (std::size_t i = 0; i < attacks.size(); ++i) {
        attacks[i].hits += other.attacks[i].hits;
        attacks[i].parries += other.attacks[i].parries;
        attacks[i].lpLoss += other.attacks[i].lpLoss;
        attacks[i].lpLossSquares += other.attacks[i].lpLossSquares;
    }
    // The total in simulateFights starts with an empty vector and gets its length here.
    if (endedInRound.size() < other.endedInRound.size())
        endedInRound.resize(other.endedInRound.size(), 0);
    for (std::size_t i = 0; i < other.endedInRound.size(); ++i)
        endedInRound[i] += other.endedInRound[i];
}

SimulationResult simulateFights(const FightSetup& setup, const SimulationSettings& settings,
                                std::atomic<std::uint64_t>* done) {
    // Rounds up, so one fight more than a full block makes a second block with a single fight.
    const std::uint64_t blocks = (settings.fights + kFightsPerBlock - 1) / kFightsPerBlock;
    // More threads than blocks would have nothing to do. The inner max keeps the upper bound at 1
    // or more, as clamp requires.
    const unsigned threadCount = static_cast<unsigned>(
        std::clamp<std::uint64_t>(settings.threads, 1, std::max<std::uint64_t>(blocks, 1)));
    std::atomic<std::uint64_t> nextBlock{0};
    // Sized once before any thread starts, because the threads hold references to its elements.
    std::vector<SimulationResult> partial(threadCount);

    // Each thread counts into its own local result and hands it over at the end: results side
    // by side in one vector would share cache lines and slow every thread down.
    const auto work = [&](SimulationResult& handOver) {
        SimulationResult result;
        result.endedInRound.assign(static_cast<std::size_t>(settings.roundLimit), 0);
        // The atomic increment gives each block number to one thread only.
        for (std::uint64_t block = nextBlock++; block < blocks; block = nextBlock++) {
            Dice dice(blockStartState(settings.seed, block));
            const std::uint64_t first = block * kFightsPerBlock;
            // The last block may be shorter than the others.
            const std::uint64_t count = std::min(kFightsPerBlock, settings.fights - first);
            for (std::uint64_t i = 0; i < count; ++i)
                playFight(setup, dice, settings.roundLimit, result);
            if (done != nullptr)
                *done += count;
        }
        handOver = std::move(result);
    };

    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works on partial[0] itself.
    for (unsigned t = 1; t < threadCount; ++t)
        threads.emplace_back(work, std::ref(partial[t]));
    work(partial[0]);
    // The partial results may be read only after all threads have been joined.
    for (std::thread& thread : threads)
        thread.join();

    SimulationResult total;
    for (const SimulationResult& result : partial)
        total.merge(result);
    return total;
}

} // namespace kampf
