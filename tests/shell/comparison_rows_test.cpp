// The weapon comparison's rows as both front ends show them: the cells' German figures, the
// bar's line, best first with equal weapons in list order, and why a tab stays empty.
#include "shell/comparison_rows.h"

#include "shell/dialog_texts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kampf {
namespace {

FightSetup fight(std::int32_t strength1, std::int32_t lp2, std::int32_t damage2 = 0) {
    FightSetup setup;
    for (FighterSetup& fighter : setup.fighters)
        fighter.values = {15, 15, 10, 10, 0, 0, 70, 70, 70, 0, 0, 0, 0};
    setup.fighters[0].values.strength = strength1;
    setup.fighters[1].values.lp = lp2;
    setup.fighters[0].damageText = "1W6";
    setup.fighters[1].values.damage = damage2;
    // A damage held from a fight file stands with no code.
    setup.fighters[1].damageText = damage2 != 0 ? "0" : "1W6";
    return setup;
}

// A choice with an attack mode, so the label is "weapon – mode".
WeaponChoice choiceWithMode() {
    for (const WeaponChoice& choice : weaponChoices(1, 1000, 1000).allowed)
        if (choice.mode)
            return choice;
    ADD_FAILURE() << "no weapon with attack modes";
    return {};
}

TEST(ComparisonRows, CellsAndTheBarLineInGermanFigures) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double opponentLoses, selfLoses, bothLose, rounds;
        std::array<const char*, 5> texts; // the four figures and the bar
    };
    const Case cases[] = {
        {0.4213, 0.5, 0.0787, 3.14159, {"42,1 %", "50,0 %", "7,9 %", "3,14", "42,1 %"}},
        {1.0, 0.0, 0.0, 1234.567, {"100,0 %", "0,0 %", "0,0 %", "1.234,57", "100,0 %"}},
        // A fight that cannot end, and rounding noise below zero.
        {0.0, -1e-17, 0.00049, inf, {"0,0 %", "0,0 %", "0,0 %", "unendlich", "0,0 %"}},
        {0.99951, 0.0, 0.00049, 12.005, {"100,0 %", "0,0 %", "0,0 %", "12,01", "100,0 %"}},
    };
    const WeaponChoice choice = choiceWithMode();
    const std::string label = choice.label();
    ASSERT_NE(label.find(" – "), std::string::npos) << label;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponentLoses);
        ComparisonRow row;
        row.choice = choice;
        row.opponentLoses = c.opponentLoses;
        row.selfLoses = c.selfLoses;
        row.bothLose = c.bothLose;
        row.expectedRounds = c.rounds;
        const ComparisonRowView view = comparisonRowView(2, row, 7);
        EXPECT_EQ(view.cells[kComparisonWeapon].text, label);
        EXPECT_EQ(view.cells[kComparisonDamage].text, choice.damageCode);
        EXPECT_FALSE(view.cells[kComparisonWeapon].value);
        EXPECT_FALSE(view.cells[kComparisonDamage].value);
        for (int column = kComparisonOpponentLoses; column < kComparisonColumnCount; ++column)
            EXPECT_EQ(view.cells[static_cast<std::size_t>(column)].text,
                      c.texts[static_cast<std::size_t>(column - kComparisonOpponentLoses)]);
        // Each figure sorts by its exact value, the bar by the winning chance.
        EXPECT_EQ(view.cells[kComparisonRounds].value, c.rounds);
        EXPECT_EQ(view.cells[kComparisonBar].value, c.opponentLoses);
        EXPECT_EQ(view.share, c.opponentLoses);
        EXPECT_EQ(view.barDescription,
                  "Balken: Kämpfer 2 gewinnt mit " + label + " in " + c.texts[4] + " der Kämpfe");
        EXPECT_EQ(view.weaponIndex, choice.weaponIndex);
        EXPECT_EQ(view.mode, choice.mode);
        EXPECT_EQ(view.order, 7);
    }
}

TEST(ComparisonRows, BestFirstKeepsEqualChancesInListOrder) {
    struct Case {
        std::vector<double> shares; // by place in the list
        std::vector<int> expected;  // the places, best first
    };
    const Case cases[] = {
        {{0.5, 0.7, 0.5, 0.7, 0.1}, {1, 3, 0, 2, 4}},
        {{0.0, 0.0, 0.0}, {0, 1, 2}},
        {{0.1, 0.2, 0.3}, {2, 1, 0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The rows arrive in any order (the window takes them as the worker posts them).
        std::vector<ComparisonRowView> rows;
        for (std::size_t i = c.shares.size(); i-- > 0;) {
            ComparisonRowView row;
            row.order = static_cast<int>(i);
            row.share = c.shares[i];
            rows.push_back(row);
        }
        sortBestFirst(rows);
        std::vector<int> order;
        for (const ComparisonRowView& row : rows)
            order.push_back(row.order);
        EXPECT_EQ(order, c.expected);
    }

    // Any column: unequal values decide; among equals the later choice sorts below.
    struct Tie {
        int valueOrder, order, otherOrder;
        bool below;
    };
    for (const Tie& t : {Tie{-1, 0, 5, true}, Tie{1, 5, 0, false}, Tie{0, 5, 0, true},
                         Tie{0, 0, 5, false}, Tie{0, 3, 3, false}}) {
        SCOPED_TRACE(testing::Message() << t.valueOrder << " " << t.order << " " << t.otherOrder);
        EXPECT_EQ(comparisonSortsBelow(t.valueOrder, t.order, t.otherOrder), t.below);
    }
}

TEST(ComparisonRows, RefusalsAndWhyATabHasNoRows) {
    struct Case {
        const char* name;
        std::variant<FightSetup, std::string> fight;
        std::string_view reason;
        bool tooWeak; // a refusal names Stärke
    };
    const Case cases[] = {
        {"the desk's reason", std::string("Bitte erst übernehmen."), "Bitte erst übernehmen.",
         false},
        {"LP beyond the exact odds", fight(100, 5000), kComparisonLpLimit, false},
        {"a hit costing more than 1.000 LP", fight(100, 15, 5000), kComparisonLossLimit, false},
        {"too little Stärke", fight(40, 15), "", true},
        {"too little Stärke beyond the LP", fight(40, 5000), kComparisonLpLimit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ComparisonStart start = startComparison(c.fight, 1);
        EXPECT_EQ(start.reason, c.reason);
        EXPECT_EQ(start.choices.empty(), !c.reason.empty());
        // The refusals stand beside a limit too; only the desk's reason leaves none.
        EXPECT_EQ(start.refused.empty(), std::holds_alternative<std::string>(c.fight));
        bool tooWeak = false;
        for (const ComparisonRefusal& refusal : start.refused)
            tooWeak = tooWeak || refusal.reason.find("Stärke") != std::string::npos;
        EXPECT_EQ(tooWeak, c.tooWeak);

        const ComparisonRows rows = composeComparison(c.fight, 1);
        EXPECT_EQ(rows.reason, c.reason);
        ASSERT_EQ(rows.refused.size(), start.refused.size());
        for (std::size_t i = 0; i < rows.refused.size(); ++i)
            EXPECT_EQ(rows.refused[i].weapon + rows.refused[i].reason,
                      start.refused[i].weapon + start.refused[i].reason);
        ASSERT_EQ(rows.rows.size(), start.choices.size());
        if (rows.rows.empty())
            continue;
        // Every choice once, each row as composed alone, best first.
        WeaponComparison comparison(start.fight, 1);
        std::vector<bool> seen(start.choices.size());
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            const ComparisonRowView& row = rows.rows[i];
            const auto place = static_cast<std::size_t>(row.order);
            ASSERT_LT(place, seen.size());
            EXPECT_FALSE(seen[place]);
            seen[place] = true;
            const ComparisonRowView alone =
                comparisonRowView(1, comparison.row(start.choices[place]), row.order);
            EXPECT_EQ(row.barDescription, alone.barDescription);
            EXPECT_EQ(row.cells[kComparisonRounds].text, alone.cells[kComparisonRounds].text);
            if (i > 0) {
                EXPECT_TRUE(
                    rows.rows[i - 1].share > row.share ||
                    (rows.rows[i - 1].share == row.share && rows.rows[i - 1].order < row.order));
            }
        }
    }
}

} // namespace
} // namespace kampf
