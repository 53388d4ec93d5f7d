#pragma once

#include "forecast/fight_setup.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace kampf {

// The generator's state after `steps` draws from `state`, in about 64 steps instead of
// `steps`: the draw is an affine map, and its powers compose by squaring.
std::uint64_t advanceDiceState(std::uint64_t state, std::uint64_t steps);

// Fights are played in blocks of kFightsPerBlock, each from its own stretch of the program's
// generator sequence: block 0 from the seed state itself (so its first fight is the one the
// fight log shows), block b from the seed state advanced by a distance mixed from the seed
// and b. The distances are spread over the whole period of 2^64 draws, so two blocks of a run
// share numbers practically never, and the result for a seed is the same whatever the number
// of threads. (A fixed stride would be simpler, but with some seeds, such as 1, the blocks of
// a regular stride came out visibly correlated.)
std::uint64_t blockStartState(std::uint64_t seed, std::uint64_t block);

inline constexpr std::uint64_t kFightsPerBlock = 256;
inline constexpr std::int32_t kMaxRoundLimit = 1000000;

struct SimulationSettings {
    std::uint64_t fights = 0;
    std::uint64_t seed = 0;      // the generator state the first block starts from
    std::int32_t roundLimit = 0; // a fight still running after this many rounds is cut off
    unsigned threads = 1;
};

// Counts over all fights; every member is a whole number, so merging the threads' counts
// gives the same result in any order.
struct SimulationResult {
    struct Attack {
        std::uint64_t hits = 0;
        std::uint64_t parries = 0;
        std::uint64_t lpLoss = 0;        // the defender's LP lost to this attack, summed
        std::uint64_t lpLossSquares = 0; // per round, squared and summed
    };

    std::uint64_t fights = 0;
    std::uint64_t only1Loses = 0;
    std::uint64_t only2Loses = 0;
    std::uint64_t bothLose = 0;
    std::uint64_t cutOff = 0;         // still running at the round limit
    std::uint64_t rounds = 0;         // all rounds played, cut-off fights included
    std::uint64_t finishedRounds = 0; // rounds of the fights that ended
    std::uint64_t finishedRoundSquares = 0;
    std::array<Attack, 2> attacks;           // fighter 1's attack, fighter 2's
    std::vector<std::uint64_t> endedInRound; // [n - 1]: fights that ended with round n

    void merge(const SimulationResult& other);
};

// Plays `settings.fights` whole fights with the program's own round, on `settings.threads`
// threads. `done`, if given, counts the fights played so far, for a progress display.
SimulationResult simulateFights(const FightSetup& setup, const SimulationSettings& settings,
                                std::atomic<std::uint64_t>* done = nullptr);

} // namespace kampf
