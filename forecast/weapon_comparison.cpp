/*
 * Lists the weapons a fighter may carry and ranks them by the exact outcome of the fight with
 * each. The choices carry a damage code, and that code is all the odds see of a weapon: it
 * replaces the fighter's damage text in a held fight setup, and the result is kept under the code.
 * The limit has to be checked before rows are asked for, since computing a row does not check it.
 * Separately, a fighter's LP at the last take-over is recovered from the fight history.
 */
#include "forecast/weapon_comparison.h"

#include "setup/attack_modes.h"
#include "setup/weapon_catalog.h"

#include <algorithm>
#include <utility>

namespace kampf {

std::string WeaponChoice::label() const {
    if (!mode)
        return std::string(weapon);
    return std::string(weaponName) + " – " + std::string(modeCaption);
}

WeaponChoices weaponChoices(int fighterNumber, std::int32_t strength, std::int32_t dexterity) {
    WeaponChoices choices;
    const auto weapons = WeaponCatalog::entries();
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const WeaponEntry& weapon = weapons[i];
        const WeaponOutcome outcome = checkWeapon(index, strength, dexterity);
        switch (outcome.kind) {
        case WeaponOutcomeKind::Damage:
            // The mode and its two texts stay empty here, which makes label() fall back to the
            // list's caption.
            choices.allowed.push_back(
                {index, std::nullopt, weapon.caption, {}, {}, outcome.damageCode});
            break;
        case WeaponOutcomeKind::ModeDialog: {
            const AttackModeDialogRow& dialog = attackModeDialog(fighterNumber, outcome.modeDialog);
            for (std::size_t m = 0; m < dialog.modes.size(); ++m)
                choices.allowed.push_back({index, static_cast<int>(m), weapon.caption,
                                           dialog.weaponName, dialog.modes[m].caption,
                                           dialog.modes[m].code});
            break;
        }
        case WeaponOutcomeKind::Refused:
        case WeaponOutcomeKind::NotAvailable:
            choices.refused.push_back(
                {index, weapon.caption, refusalReason(index, strength, dexterity)});
            break;
        case WeaponOutcomeKind::NoWeapon:
            break;
        }
    }
    return choices;
}

// Any number other than 1 selects the second fighter.
WeaponComparison::WeaponComparison(FightSetup fight, int fighterNumber)
    : fight_(std::move(fight)), fighter_(fighterNumber == 1 ? 0 : 1) {}

// Works on a copy, so trying the codes leaves the held fight as it was. The fight is tested first
// with the damage text it already has, then with each code until one hits a limit.
ExactOddsLimit WeaponComparison::limit(const std::vector<WeaponChoice>& choices) const {
    FightSetup fight = fight_;
    ExactOddsLimit found = exactOddsLimit(fight);
    for (const WeaponChoice& choice : choices) {
        if (found != ExactOddsLimit::None)
            break;
        fight.fighters[fighter_].damageText = std::string(choice.damageCode);
        found = exactOddsLimit(fight);
    }
    return found;
}

// A code seen before is answered from the map. A new one overwrites the held fight's damage text,
// which then stays until the next new code.
ComparisonRow WeaponComparison::row(const WeaponChoice& choice) {
    auto found = byCode_.find(choice.damageCode);
    if (found == byCode_.end()) {
        fight_.fighters[fighter_].damageText = std::string(choice.damageCode);
        // Only the chances and the mean are shown; the round distribution would cost more
        // than they do.
        found = byCode_
                    .emplace(std::string(choice.damageCode),
                             computeExactOdds(fight_, RoundDistribution::Skip))
                    .first;
    }
    const ExactOdds& odds = found->second;
    ComparisonRow row;
    row.choice = choice;
    // The odds count losses by fighter number, so the two sides swap for fighter 2: its opponent's
    // loss is only1Loses.
    row.opponentLoses = fighter_ == 0 ? odds.only2Loses : odds.only1Loses;
    row.selfLoses = fighter_ == 0 ? odds.only1Loses : odds.only2Loses;
    row.bothLose = odds.bothLose;
    row.noEnd = odds.noEnd;
    row.expectedRounds = odds.expectedRounds;
    return row;
}

void sortBestFirst(std::vector<ComparisonRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const ComparisonRow& a, const ComparisonRow& b) {
        return a.opponentLoses > b.opponentLoses;
    });
}

std::vector<ComparisonRow> compareWeapons(const FightSetup& fight, int fighterNumber,
                                          const std::vector<WeaponChoice>& choices) {
    WeaponComparison comparison(fight, fighterNumber);
    std::vector<ComparisonRow> rows;
    rows.reserve(choices.size());
    for (const WeaponChoice& choice : choices)
        rows.push_back(comparison.row(choice));
    sortBestFirst(rows);
    return rows;
}

std::int32_t lpAsTakenOver(const FightHistory& history, const CombatSession& session,
                           int fighterNumber) {
    const auto lp = [fighterNumber](const CombatSession& s) {
        return (fighterNumber == 1 ? s.fighter1 : s.fighter2).lp;
    };
    // LP that differ from the last round's end were set since then, so the session already holds
    // the answer.
    if (history.empty() || lp(session) != lp(history.back().after))
        return lp(session);
    // Only a round that did not start where the last one ended can have been set anew.
    const std::vector<std::size_t>& anew = history.startsAnew();
    // Newest entry first. Index 0 has no round before it to compare with, so it ends the walk and
    // the fight's starting LP are returned.
    for (auto it = anew.rbegin(); it != anew.rend() && *it > 0; ++it) {
        const std::int32_t before = lp(history[*it].before);
        // If round index 1 ended at 20 LP and index 2 began at 35, the result is 35; had it begun
        // at 20, the search would go on to older entries.
        if (before != lp(history[*it - 1].after))
            return before;
    }
    return lp(history.front().before);
}

} // namespace kampf
