#pragma once

#include "forecast/fight_setup.h"
#include "forecast/weapon_comparison.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kampf {

// The rows of the "Waffenvergleich" as the window and the page show them: the cells' texts,
// the bar and its description, the order best first, and why a tab has no rows.

// The columns of a row: the comparison's six and the bar of the winning chance.
enum ComparisonColumn {
    kComparisonWeapon,
    kComparisonDamage,
    kComparisonOpponentLoses,
    kComparisonSelfLoses,
    kComparisonBothLose,
    kComparisonRounds,
    kComparisonBar,
    kComparisonColumnCount
};

struct ComparisonCell {
    std::string text;
    std::optional<double> value; // what a column of figures sorts by; none for a text column
};

struct ComparisonRowView {
    std::int32_t weaponIndex = -1; // the position in the weapon list
    std::optional<int> mode;       // the attack mode's place in its dialog; none for one mode
    int order = 0;                 // the choice's place among the fighter's choices
    std::array<ComparisonCell, kComparisonColumnCount> cells;
    double share = 0.0;         // the chance that the fighter wins: the bar's length
    std::string barDescription; // "Balken: Kämpfer 1 gewinnt mit … in 42,1 % der Kämpfe"
};

struct ComparisonRefusal {
    std::string weapon;
    std::string reason;
};

// What a fighter's tab shows before any row is computed, and the choices to compute.
struct ComparisonStart {
    std::string reason; // why there are no rows; empty when they come
    std::vector<ComparisonRefusal> refused;
    std::vector<WeaponChoice> choices; // in list order; empty with a reason
    FightSetup fight;                  // the fight the rows assume
};

// The tab of fighter `fighterNumber` (1 or 2) for `fight` as the desk gives it, or the desk's
// reason why there is none: the weapons the weapon check turns down, and either the choices
// to compute or why none is computed ("Kein Vergleich: …").
ComparisonStart startComparison(const std::variant<FightSetup, std::string>& fight,
                                int fighterNumber);

// The row of `row`, the choice at place `order` among fighter `fighterNumber`'s choices.
ComparisonRowView comparisonRowView(int fighterNumber, const ComparisonRow& row, int order);

// The tie rule of every sort of the rows. `valueOrder` compares two rows' values in a column
// (below, equal or above zero); whether the row at place `order` sorts below the one at
// `otherOrder` in ascending order. Among equals the later choice is the smaller, so a column
// sorted best first (descending) keeps equal weapons in the order of the list.
bool comparisonSortsBelow(int valueOrder, int order, int otherOrder);

// Best first: the highest winning chance, equals by the tie rule.
void sortBestFirst(std::vector<ComparisonRowView>& rows);

struct ComparisonRows {
    std::string reason; // why there are no rows; empty when they are there
    std::vector<ComparisonRefusal> refused;
    std::vector<ComparisonRowView> rows; // best first
};

// The whole tab at once: startComparison, every row computed, best first.
ComparisonRows composeComparison(const std::variant<FightSetup, std::string>& fight,
                                 int fighterNumber);

} // namespace kampf
