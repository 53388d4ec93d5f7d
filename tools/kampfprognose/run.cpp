/*
 * Turns a command line into one report: errors, help and version are answered at once, and
 * otherwise the chosen mode decides what is computed and which write function receives it. In a
 * simulation with a progress bar the work moves to another thread while the calling one draws;
 * they meet in an atomic count of finished fights and in the future that delivers the result.
 * Results go to `out`, complaints and the bar to `err`.
 */
#include "tools/kampfprognose/run.h"

#include "engine/dice.h"
#include "forecast/exact_odds.h"
#include "forecast/weapon_comparison.h"
#include "kampf_version.h"
#include "tools/kampfprognose/fight_log.h"
#include "tools/kampfprognose/options.h"
#include "tools/kampfprognose/report.h"
#include "tools/kampfprognose/simulation.h"

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace kampf {
namespace {

constexpr int kBadInput = 2;
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr std::uint64_t kBarCells = 40;

// Integer division rounds down, so the bar fills only when all fights are done: 50 of 200 give 10
// cells and 25 %. `total` must not be zero, and `done` must not exceed it, or the unsigned count
// of blanks would wrap.
void drawProgress(std::ostream& err, std::uint64_t done, std::uint64_t total) {
    const std::uint64_t cells = done * kBarCells / total;
    err << "\rSimuliere [" << std::string(cells, '#') << std::string(kBarCells - cells, ' ') << "] "
        << done * 100 / total << " %" << std::flush;
}

// Runs the simulation on its own threads while this one redraws the bar, first after a
// second, so a quick run stays silent.
SimulationResult simulateWithProgress(const ForecastOptions& options, std::ostream& err,
                                      bool progressBar) {
    const SimulationSettings settings{options.fights, options.seed, options.roundLimit,
                                      options.threads};
    if (!progressBar)
        return simulateFights(options.fight, settings);
    // Must be declared before `result`. The future from std::async waits for its thread when
    // destroyed, and locals go in reverse order, so the counter outlives the thread even if an
    // exception leaves this function.
    std::atomic<std::uint64_t> done{0};
    auto result = std::async(std::launch::async,
                             [&] { return simulateFights(options.fight, settings, &done); });
    const auto start = std::chrono::steady_clock::now();
    bool drawn = false;
    // The wait is both the redraw interval and the test for the end. It needs std::launch::async
    // above, as a deferred task would never become ready.
    while (result.wait_for(kRedrawEvery) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() - start < kQuietTime)
            continue;
        drawProgress(err, done.load(), options.fights);
        drawn = true;
    }
    // The longest bar line has 58 characters, 11 before the cells and 7 after, so 60 blanks cover
    // it.
    if (drawn)
        err << '\r' << std::string(kBarCells + 20, ' ') << '\r' << std::flush;
    return result.get();
}

} // namespace

int runForecast(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                bool progressBar) {
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    auto parsed = parseForecastOptions(args, cores);
    if (const auto* error = std::get_if<OptionError>(&parsed)) {
        err << "kampfprognose: " << error->message << "\n"
            << "Hilfe: kampfprognose --help\n";
        return kBadInput;
    }
    const ForecastOptions& options = std::get<ForecastOptions>(parsed);
    if (options.help) {
        out << forecastHelp();
        return 0;
    }
    if (options.version) {
        out << "kampfprognose " << kVersion << '\n';
        return 0;
    }
    switch (options.mode) {
    case ForecastMode::Log:
        writeFightLog(out, options,
                      playFightLog(options.fight, Dice(options.seed), options.roundLimit,
                                   options.startSession));
        break;
    case ForecastMode::Odds:
        writeOdds(out, options, computeExactOdds(options.fight));
        break;
    case ForecastMode::WeaponComparison: {
        const int fighter = options.comparedFighter;
        const FighterState& values =
            options.fight.fighters[static_cast<std::size_t>(fighter - 1)].values;
        const WeaponChoices choices = weaponChoices(fighter, values.strength, values.dexterity);
        writeWeaponComparison(out, options, compareWeapons(options.fight, fighter, choices.allowed),
                              choices.refused);
        break;
    }
    case ForecastMode::Simulation: {
        // Stays empty when the exact computation is not possible; writeSimulation then receives
        // null.
        std::optional<ExactOdds> exact;
        if (exactOddsPossible(options.fight))
            exact = computeExactOdds(options.fight);
        const SimulationResult result = simulateWithProgress(options, err, progressBar);
        writeSimulation(out, options, exact ? &*exact : nullptr, result);
        break;
    }
    }
    return 0;
}

} // namespace kampf
