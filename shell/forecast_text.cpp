/*
 * Puts the forecast into German words, from computed odds and the state of the fight.
 * noForecastReason says whether there are odds to show at all; forecastText does not check that
 * itself. It formats the five result lines, adds a note per fighter without damage, and shares one
 * list of bars between chart and spoken description.
 */
#include "shell/forecast_text.h"

#include "engine/damage_code.h"
#include "setup/weapon_catalog.h"
#include "shell/german_numbers.h"

namespace kampf {

std::string noForecastReason(const ForecastInput& input) {
    // The first reason found wins, so a decided fight is named as such even when its values also
    // lie beyond the limits.
    if (input.decided)
        return "Der Kampf ist entschieden.";
    // A fight put back as a whole, rather than entered, holds its fighters' values.
    for (std::size_t i = 0; i < 2; ++i)
        if (!input.takenOver[i] && input.fight.fighters[i].values == FighterState{})
            return "Noch keine Prognose: Bitte erst für beide Kämpfer „Werte übernehmen“ "
                   "klicken.";
    switch (exactOddsLimit(input.fight)) {
    case ExactOddsLimit::None:
        break;
    case ExactOddsLimit::Lp:
        return "Keine Prognose: Sie wird nur für LP von -1.000.000 bis 1.000 berechnet.";
    case ExactOddsLimit::Loss:
        return "Keine Prognose: Sie wird nur berechnet, solange ein Treffer höchstens 1.000 LP "
               "kostet.";
    }
    return {};
}

std::string roundBinLabel(const RoundBin& bin, std::int32_t roundsPlayed) {
    // Bins count from the next round: after 11 rounds, 1 becomes "12". The sum is 64 bits wide, so
    // a large round counter cannot overflow it.
    const auto real = [roundsPlayed](std::size_t n) {
        return std::to_string(static_cast<std::int64_t>(n) + roundsPlayed);
    };
    // The open bin is named by the last round before it: first 31 after 11 rounds gives "über 41".
    if (bin.openEnded)
        return "über " + real(bin.first - 1);
    if (bin.first == bin.last)
        return real(bin.first);
    return real(bin.first) + "–" + real(bin.last);
}

std::string noDamageLine(int fighterNumber, const FighterSetup& fighter,
                         std::optional<std::int32_t> selectedWeapon) {
    if (findDamageCode(fighter.damageText) != nullptr || fighter.values.damage > 0)
        return {};
    const auto weapons = WeaponCatalog::entries();
    // The index is checked before the cast and the lookup; one outside the catalog reads as no
    // weapon chosen.
    const bool modeMissing =
        selectedWeapon && *selectedWeapon >= 0 &&
        static_cast<std::size_t>(*selectedWeapon) < weapons.size() &&
        weapons[static_cast<std::size_t>(*selectedWeapon)].outcome == WeaponOutcomeKind::ModeDialog;
    return "Kämpfer " + std::to_string(fighterNumber) + " richtet keinen Schaden an: " +
           (modeMissing ? "keine Angriffsart gewählt" : "keine Waffe gewählt");
}

ForecastText forecastText(const ExactOdds& odds, const ForecastInput& input) {
    ForecastText text;
    text.lines = {"Kämpfer 1 verliert: " + germanPercent(odds.only1Loses, 1),
                  "Kämpfer 2 verliert: " + germanPercent(odds.only2Loses, 1),
                  "Beide verlieren: " + germanPercent(odds.bothLose, 1),
                  "Kein Ende möglich: " + germanPercent(odds.noEnd, 1),
                  "Weitere Runden im Mittel: " + germanNumber(odds.expectedRounds, 1)};
    for (std::size_t i = 0; i < 2; ++i) {
        std::string line = noDamageLine(static_cast<int>(i) + 1, input.fight.fighters[i],
                                        input.selectedWeapons[i]);
        if (!line.empty())
            text.notes.push_back(std::move(line));
    }
    if (odds.noEnd < 1.0) {
        for (const RoundBin& bin : roundBins(odds.roundShares, odds.roundsRest, kForecastChartBars))
            text.bars.push_back({roundBinLabel(bin, input.roundsPlayed),
                                 binShare(odds.roundShares, odds.roundsRest, bin)});
    }
    // Built from the finished bars, so it stays empty exactly when there are none.
    for (const ForecastBar& bar : text.bars) {
        if (!text.chartDescription.empty())
            text.chartDescription += "; ";
        text.chartDescription += bar.label + ": " + germanPercent(bar.share, 1);
    }
    return text;
}

} // namespace kampf
