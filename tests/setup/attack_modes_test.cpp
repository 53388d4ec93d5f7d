/*
 * Compares the table of attack mode dialogs with a written-out layout and checks its weapons,
 * codes and captions. The rows are expected in form order, 2 to 19, with the nine weapons of
 * fighter 1 before the same nine of fighter 2, and the tests derive fighter, dialog number and
 * twin row from that order. Changing the order or inserting a row therefore breaks several of them
 * at once. The lookup by fighter and dialog is checked against the same rows.
 */
#include "setup/attack_modes.h"

#include "engine/damage_code.h"

#include <gtest/gtest.h>
#include <string>

namespace kampf {
namespace {

std::string tabText(const AttackModeDialogRow& dialog) {
    // Indexed by the enum's numeric value, so the names have to stand in the order of TabStop,
    // starting at 0.
    constexpr const char* kNames[] = {"RB1", "RB2", "RB3", "OK"};
    std::string text;
    for (TabStop stop : dialog.tabOrder)
        text += (text.empty() ? "" : ", ") + std::string(kNames[static_cast<int>(stop)]);
    return text;
}

TEST(AttackModeTable, WindowsAndControlsSitWhereTheyWereLaidOut) {
    struct Layout {
        int form, left, top, promptLeft, promptTop, radioLeft;
        const char* radioTops;
        const char* radioWidths;
        int okLeft, okTop, okWidth;
        const char* tabOrder;
    };
    // The tab order does not follow from the layout: some rows reach OK first, and form 8 reaches
    // it before RB3.
    const Layout expected[] = {
        {2, 492, 120, 99, 16, 16, "48, 72", "113, 113", 109, 136, 75, "RB1, RB2, OK"},
        {3, 507, 109, 99, 8, 16, "32, 56, 80", "113, 145, 169", 109, 136, 75, "RB1, RB2, RB3, OK"},
        {4, 468, 107, 99, 16, 16, "40, 64, 88", "113, 169, 177", 109, 128, 75, "RB1, RB2, RB3, OK"},
        {5, 513, 136, 99, 8, 16, "40, 64", "113, 129", 109, 128, 75, "RB1, RB2, OK"},
        {6, 501, 119, 99, 8, 8, "40, 64", "113, 185", 109, 120, 75, "RB1, RB2, OK"},
        {7, 486, 110, 99, 8, 16, "32, 56", "113, 129", 109, 128, 75, "RB1, RB2, OK"},
        {8, 523, 111, 99, 8, 16, "32, 56, 80", "113, 113, 193", 109, 128, 75, "RB1, RB2, OK, RB3"},
        {9, 551, 159, 99, 8, 16, "32, 56, 80", "113, 169, 113", 109, 136, 75, "OK, RB1, RB2, RB3"},
        {10, 497, 114, 99, 8, 8, "32, 56, 80", "113, 113, 169", 109, 136, 75, "RB1, RB2, RB3, OK"},
        {11, 192, 114, 100, 16, 24, "40, 64", "113, 113", 109, 128, 75, "OK, RB1, RB2"},
        {12, 192, 114, 99, 8, 16, "32, 56, 80", "113, 177, 177", 109, 136, 75, "OK, RB1, RB2, RB3"},
        {13, 192, 114, 99, 8, 16, "32, 56, 80", "113, 113, 153", 112, 136, 72, "OK, RB1, RB2, RB3"},
        {14, 192, 114, 99, 8, 8, "40, 64", "113, 137", 109, 136, 75, "OK, RB1, RB2"},
        {15, 192, 114, 99, 16, 16, "40, 64", "113, 169", 109, 136, 75, "OK, RB1, RB2"},
        {16, 192, 114, 99, 8, 16, "32, 56", "113, 145", 109, 128, 75, "OK, RB1, RB2"},
        {17, 192, 114, 99, 8, 16, "32, 56, 80", "113, 113, 193", 109, 136, 75, "OK, RB1, RB2, RB3"},
        {18, 192, 114, 99, 8, 16, "32, 56, 80", "113, 169, 113", 109, 136, 75, "OK, RB1, RB2, RB3"},
        {19, 192, 114, 99, 8, 16, "32, 56, 80", "113, 113, 169", 109, 128, 75, "OK, RB1, RB2, RB3"},
    };
    // The loop takes its bound from the table but also indexes the expected list, so unequal sizes
    // have to stop the test here.
    ASSERT_EQ(std::size(expected), kAttackModeDialogs.size());
    for (std::size_t i = 0; i < kAttackModeDialogs.size(); ++i) {
        const AttackModeDialogRow& d = kAttackModeDialogs[i];
        const Layout& e = expected[i];
        SCOPED_TRACE(e.form);
        EXPECT_EQ(d.formNumber, e.form);
        EXPECT_EQ(d.windowLeft, e.left);
        EXPECT_EQ(d.windowTop, e.top);
        EXPECT_EQ(d.clientWidth, 300);
        EXPECT_EQ(d.clientHeight, 200);
        EXPECT_EQ(d.prompt.left, e.promptLeft);
        EXPECT_EQ(d.prompt.top, e.promptTop);
        EXPECT_EQ(d.prompt.width, 93);
        EXPECT_EQ(d.prompt.height, 13);
        ASSERT_EQ(d.radioButtons.size(), d.modes.size());
        // Joined into one string, the tops and widths check number, order and value together, as
        // in "48, 72" for form 2.
        std::string tops, widths;
        for (const ControlRect& r : d.radioButtons) {
            EXPECT_EQ(r.left, e.radioLeft);
            EXPECT_EQ(r.height, 17);
            tops += (tops.empty() ? "" : ", ") + std::to_string(r.top);
            widths += (widths.empty() ? "" : ", ") + std::to_string(r.width);
        }
        EXPECT_EQ(tops, e.radioTops);
        EXPECT_EQ(widths, e.radioWidths);
        EXPECT_EQ(d.okButton.left, e.okLeft);
        EXPECT_EQ(d.okButton.top, e.okTop);
        EXPECT_EQ(d.okButton.width, e.okWidth);
        EXPECT_EQ(d.okButton.height, 25);
        EXPECT_EQ(tabText(d), e.tabOrder);
    }
}

TEST(AttackModeTable, RowsNameTheirWeaponFighterAndModes) {
    constexpr const char* kTitles[] = {
        "Krummsäbel",   "Lanze", "Stoßspeer",  "Anderthalbhänder", "Ogerhammer",
        "Schlachtbeil", "Glefe", "Hellebarde", "Stielhammer"};
    for (const AttackModeDialogRow& d : kAttackModeDialogs) {
        SCOPED_TRACE(d.formNumber);
        // Form 2 is row 0. Form 11 gives row 9, so fighter 2 and dialog 0; form 19 gives row 17,
        // so dialog 8.
        const int row = d.formNumber - 2;
        EXPECT_EQ(d.fighterNumber, row < 9 ? 1 : 2);
        EXPECT_EQ(d.modeDialog, row % 9);
        EXPECT_EQ(d.weaponName, kTitles[row % 9]);
        ASSERT_TRUE(d.modes.size() == 2 || d.modes.size() == 3);
        for (const AttackMode& mode : d.modes) {
            SCOPED_TRACE(std::string(mode.caption));
            EXPECT_NE(findDamageCode(mode.code), nullptr);
            // Matching from the opening parenthesis pins the whole code; a bare tail of a longer
            // code would not pass.
            EXPECT_TRUE(mode.caption.ends_with(" (" + std::string(mode.code) + ")"));
        }
        // Compares addresses: the lookup has to return the table's own row, and two rows with the
        // same fighter and dialog would fail.
        EXPECT_EQ(&attackModeDialog(d.fighterNumber, d.modeDialog), &d);
    }
}

TEST(AttackModeTable, FighterTwoTwinsDifferOnlyInTheGlefeSpelling) {
    for (std::size_t row = 0; row < 9; ++row) {
        const AttackModeDialogRow& one = kAttackModeDialogs[row];
        const AttackModeDialogRow& two = kAttackModeDialogs[row + 9];
        SCOPED_TRACE(std::string(one.weaponName));
        EXPECT_EQ(one.weaponName, two.weaponName);
        EXPECT_EQ(one.weaponIndex, two.weaponIndex);
        ASSERT_EQ(one.modes.size(), two.modes.size());
        for (std::size_t m = 0; m < one.modes.size(); ++m) {
            EXPECT_EQ(one.modes[m].code, two.modes[m].code);
            // Only the third Glefe caption differs between the fighters, by one letter, and both
            // spellings are pinned exactly.
            if (one.weaponName == "Glefe" && m == 2) {
                EXPECT_EQ(one.modes[m].caption, "Sturmangriff stechend (1W6+2)");
                EXPECT_EQ(two.modes[m].caption, "Sturmmangriff stechend (1W6+2)");
            } else {
                EXPECT_EQ(one.modes[m].caption, two.modes[m].caption);
            }
        }
    }
}

TEST(AttackModeTable, AskingForADialogThatDoesNotExistThrows) {
    // Each pair has one value out of range, just below or just above fighters 1 to 2 and dialogs 0
    // to 8, so neither check can hide the other.
    const std::pair<int, int> wrong[] = {{0, 0}, {3, 0}, {1, -1}, {2, 9}};
    for (const auto& [fighter, dialog] : wrong)
        EXPECT_THROW(attackModeDialog(fighter, dialog), std::out_of_range);
}

} // namespace
} // namespace kampf
