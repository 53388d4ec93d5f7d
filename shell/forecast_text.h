#pragma once

#include "forecast/exact_odds.h"
#include "forecast/fight_setup.h"
#include "forecast/round_bins.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kampf {

// What the forecast "Prognose" says, as texts: the window's panel and the web page show these
// and compute nothing of their own.

inline constexpr std::string_view kForecastTitle = "Prognose";
inline constexpr std::string_view kForecastChartCaption = "Der Kampf endet in Runde:";
inline constexpr std::string_view kForecastComputing = "wird berechnet …";
inline constexpr std::string_view kForecastOutOfMemory = "Keine Prognose: Es fehlt an Speicher.";
inline constexpr std::size_t kForecastChartBars = 30;

// What the forecast knows of the fight beside the fight itself.
struct ForecastInput {
    FightSetup fight;              // both fighters as they stand, with their damage texts
    std::int32_t roundsPlayed = 0; // the round counter: the next round is roundsPlayed + 1
    bool decided = false;          // the newest round left a loser
    // Whether a fighter counts as taken over: its "Werte übernehmen" was pressed, or its values
    // came back with a whole fight.
    std::array<bool, 2> takenOver{};
    // Each panel's selected weapon (nullopt for none), to say why a fighter deals no damage.
    std::array<std::optional<std::int32_t>, 2> selectedWeapons;
};

// Why the fight has no odds ("Der Kampf ist entschieden.", not taken over yet, beyond the
// exact computation), or an empty text when it has.
std::string noForecastReason(const ForecastInput& input);

// One bar of the chart: its rounds as real round numbers of the fight ("12", "12–14",
// "über 41") and the share of the fights that end there.
struct ForecastBar {
    std::string label;
    double share = 0.0;
};

// The forecast's lines for odds computed from `input`.
struct ForecastText {
    // "Kämpfer 1 verliert: …", "Kämpfer 2 verliert: …", "Beide verlieren: …",
    // "Kein Ende möglich: …", "Weitere Runden im Mittel: …".
    std::array<std::string, 5> lines;
    // A line per fighter that deals no damage, saying why; usually none.
    std::vector<std::string> notes;
    // Empty when the fight cannot end: then there is no round to chart.
    std::vector<ForecastBar> bars;
    // The bars for a screen reader: "12: 4,1 %; 13–14: 8,0 %".
    std::string chartDescription;
};
ForecastText forecastText(const ExactOdds& odds, const ForecastInput& input);

// The label of a bin of rounds counted from the next round, as real round numbers after
// `roundsPlayed` rounds.
std::string roundBinLabel(const RoundBin& bin, std::int32_t roundsPlayed);

// "Kämpfer 2 richtet keinen Schaden an: keine Angriffsart gewählt" (or "keine Waffe gewählt"),
// for a fighter whose damage text is no code and whose damage stands at 0 or below; else empty.
std::string noDamageLine(int fighterNumber, const FighterSetup& fighter,
                         std::optional<std::int32_t> selectedWeapon);

} // namespace kampf
