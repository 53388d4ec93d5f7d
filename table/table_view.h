#pragma once

#include "desk/desk.h"
#include "engine/combat_state.h"
#include "engine/fight_history.h"
#include "shell/forecast_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kampf::table {

// What the desk has of the fight, handed to the table whenever it changes. Plain pieces, read
// while the frames are built and not kept.
struct TableFrameInput {
    CombatSession session;            // the fight as it stands
    FightHistory rounds;              // the rounds of the fight, oldest first
    std::string roundLine;            // the window's round line
    std::array<std::string, 2> names; // each fighter's roster name, empty for none
    std::array<std::string, 2> damageTexts{"0", "0"};
    // The forecast as the window shows it: its lines when it has odds, else `forecastMessage`
    // says why not (or that they are being computed).
    std::optional<ForecastText> forecast;
    std::string forecastMessage;
};

// The fight as the desk holds it now: the fight, its rounds, the round line, the damage texts
// and the fighters' roster names. The forecast is the caller's to add; the rounds share the
// desk's, which a copy does not copy one by one.
TableFrameInput frameInput(const Desk& desk);

// What the game master lets the players see ("Werte des Gegners zeigen", "Prognose zeigen").
struct TableOptions {
    bool showOpponentValues = false;
    bool showForecast = false;

    friend bool operator==(const TableOptions&, const TableOptions&) = default;
};

// The dice the window's "Würfe dieser Runde" asks for while it is open, numbered so that a
// late answer to an older request is told apart.
struct DiceRequest {
    std::uint32_t number = 0;
    std::string codeText1;
    std::string codeText2;
};

// How many of the newest rounds a frame carries of the log.
inline constexpr std::size_t kFrameLogRounds = 12;

// The whole view for one kind of device, as the JSON text of one frame: `fighter` 0 for a
// viewer, 1 or 2 for the device rolling for that fighter. A value the options hide is not put
// into the frame at all: a fighter's values (Erfolgswerte, their totals, RK, St, Gs, Gw, the
// damage code) are in it only for the fighter the device rolls for, or for both when
// "Werte des Gegners zeigen" is on; the attack sentences and the log's sentences, which name
// those values, only when both fighters' values are shown; the forecast only with
// "Prognose zeigen". `dice` is the open request, shown to the device of its fighter only,
// with what the page says of faces it could not send. Once the newest round left a loser,
// "ergebnis" says who lost; a fight without rounds has no round line.
// `serial` counts the frames of a sharing session.
std::string tableFrame(const TableFrameInput& input, const TableOptions& options, int fighter,
                       const std::optional<DiceRequest>& dice, std::uint64_t serial);
// The frames for a viewer and for fighter 1's and fighter 2's device at once, the work they
// share done once.
std::array<std::string, 3> tableFrames(const TableFrameInput& input, const TableOptions& options,
                                       const std::optional<DiceRequest>& dice,
                                       std::uint64_t serial);

} // namespace kampf::table
