#pragma once

#include "engine/fight_history.h"
#include "forecast/fight_setup.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kampf {

enum class ForecastMode { Odds, Simulation, Log, WeaponComparison };

// Everything the command line asks for, checked: numbers converted as the window converts
// them, the weapon taken through the window's weapon check.
struct ForecastOptions {
    ForecastMode mode = ForecastMode::Odds;
    bool json = false;
    bool help = false;
    bool version = false;
    // The fight as it starts; a fighter's lp is the current LP when one was given.
    FightSetup fight;
    // The LP entered for each fighter, beside the current LP asked for with --jetzt-lpN.
    std::array<std::int32_t, 2> enteredLp{};
    std::array<std::optional<std::int32_t>, 2> currentLp;
    // The rounds a fight read with --datei has behind it: the round counter of the file.
    std::optional<std::int32_t> roundsPlayed;
    // How each fighter's weapon is shown: a weapon's caption and mode, or the bare code.
    std::array<std::string, 2> weaponLabels;
    // With --datei: the fight as the file holds it, with both fighters as `fight` has them
    // (other options may change single values). --verlauf plays on from it, so its rounds are
    // the ones the window would play next, numbered as there.
    std::optional<CombatSession> startSession;
    std::uint64_t fights = 0;
    std::uint64_t seed = 0;
    unsigned threads = 1;
    std::int32_t roundLimit = 0;
    // The fighter whose weapons --waffenvergleich compares, 1 or 2.
    int comparedFighter = 1;
    // The rounds a fight file (--datei) already holds, generated and from the table.
    FightHistory fileRounds;
};

// A faulty command line: one German sentence naming the option. The program exits with 2.
struct OptionError {
    std::string message;
};

// Reads the arguments after the program's name. `threads` is what --threads defaults to.
std::variant<ForecastOptions, OptionError>
parseForecastOptions(std::span<const std::string_view> args, unsigned defaultThreads);

// Whether the exact odds can be computed for the fight's starting LP.
bool exactOddsPossible(const FightSetup& fight);

// The German --help text.
std::string_view forecastHelp();

} // namespace kampf
