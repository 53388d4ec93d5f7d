/*
 * Builds the table that compares a fighter's possible weapons by the odds each gives in one fight.
 * startComparison settles whether there is anything to compute, comparisonRowView turns one
 * computed row into display cells, and composeComparison runs both and sorts the result best
 * first. A fight that cannot be compared yields a reason and no rows.
 */
#include "shell/comparison_rows.h"

#include "shell/dialog_texts.h"
#include "shell/german_numbers.h"

#include <algorithm>

namespace kampf {
namespace {

std::string percent(double share) {
    return germanNumber(100.0 * share, 1) + " %";
}

} // namespace

// `fight` holds either a setup or the text saying why there is none; that text becomes the reason.
// `fighterNumber` must be 1 or 2, since it is used minus one as an index.
ComparisonStart startComparison(const std::variant<FightSetup, std::string>& fight,
                                int fighterNumber) {
    ComparisonStart start;
    if (const auto* reason = std::get_if<std::string>(&fight)) {
        start.reason = *reason;
        return start;
    }
    start.fight = std::get<FightSetup>(fight);
    const FighterState& values =
        start.fight.fighters[static_cast<std::size_t>(fighterNumber - 1)].values;
    WeaponChoices choices = weaponChoices(fighterNumber, values.strength, values.dexterity);
    // Filled before the limit check, so the refused weapons are listed even when the odds are not
    // computed.
    for (RefusedWeapon& weapon : choices.refused)
        start.refused.push_back({std::string(weapon.weapon), std::move(weapon.reason)});
    switch (WeaponComparison(start.fight, fighterNumber).limit(choices.allowed)) {
    case ExactOddsLimit::None:
        start.choices = std::move(choices.allowed);
        break;
    case ExactOddsLimit::Lp:
        start.reason = kComparisonLpLimit;
        break;
    case ExactOddsLimit::Loss:
        start.reason = kComparisonLossLimit;
        break;
    }
    return start;
}

ComparisonRowView comparisonRowView(int fighterNumber, const ComparisonRow& row, int order) {
    ComparisonRowView view;
    view.weaponIndex = row.choice.weaponIndex;
    view.mode = row.choice.mode;
    view.order = order;
    view.share = row.opponentLoses;
    const std::string label = row.choice.label();
    const std::string won = percent(row.opponentLoses);
    // Each cell pairs its text with the number behind it; label and damage code have none. The win
    // share fills both the third and the last cell.
    view.cells = {{
        {label, std::nullopt},
        {std::string(row.choice.damageCode), std::nullopt},
        {won, row.opponentLoses},
        {percent(row.selfLoses), row.selfLoses},
        {percent(row.bothLose), row.bothLose},
        {germanNumber(row.expectedRounds, 2), row.expectedRounds},
        {won, row.opponentLoses},
    }};
    view.barDescription = "Balken: Kämpfer " + std::to_string(fighterNumber) + " gewinnt mit " +
                          label + " in " + won + " der Kämpfe";
    return view;
}

// On equal values the row with the higher order sorts below, so descending order keeps equal rows
// in list order.
bool comparisonSortsBelow(int valueOrder, int order, int otherOrder) {
    if (valueOrder != 0)
        return valueOrder < 0;
    return order > otherOrder;
}

void sortBestFirst(std::vector<ComparisonRowView>& rows) {
    // std::sort is not stable; the tie-break on order makes the result definite. Shares 0.6 and
    // 0.4 give valueOrder 1, negated to -1, so `a` goes first.
    std::sort(rows.begin(), rows.end(), [](const ComparisonRowView& a, const ComparisonRowView& b) {
        const int valueOrder = a.share < b.share ? -1 : (a.share > b.share ? 1 : 0);
        // Descending: `a` comes first when `b` sorts below it.
        return comparisonSortsBelow(-valueOrder, b.order, a.order);
    });
}

ComparisonRows composeComparison(const std::variant<FightSetup, std::string>& fight,
                                 int fighterNumber) {
    ComparisonStart start = startComparison(fight, fighterNumber);
    ComparisonRows rows{std::move(start.reason), std::move(start.refused), {}};
    // Only reason and refused have been moved out of `start`; its fight and choices are still
    // intact below.
    if (start.choices.empty())
        return rows;
    WeaponComparison comparison(start.fight, fighterNumber);
    rows.rows.reserve(start.choices.size());
    for (std::size_t i = 0; i < start.choices.size(); ++i)
        rows.rows.push_back(comparisonRowView(fighterNumber, comparison.row(start.choices[i]),
                                              static_cast<int>(i)));
    sortBestFirst(rows.rows);
    return rows;
}

} // namespace kampf
