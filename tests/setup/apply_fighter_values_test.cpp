/*
 * Checks how the entries of a panel are taken over into a fighter. applyFighterValues converts the
 * seven number texts in order and stores each at once, then sets the armour from the two lists,
 * and last checks the weapon with the values just stored. The ApplyResult tells the window what to
 * do next: write a damage code, open a mode dialog, show a message or nothing. A faulty number
 * ends the run with a ConvertError and leaves the fighter partly updated.
 */
#include "setup/apply_fighter_values.h"

#include "platform/number_conversion.h"

#include <gtest/gtest.h>
#include <string>

namespace kampf {
namespace {

// The panel as the program starts: the initial texts, nothing selected.
PanelEntries untouchedPanel() {
    // The list indexes keep their defaults, which stand for nothing selected.
    PanelEntries panel;
    panel.numberTexts = {"15", "15", "10", "10", "70", "70", "70"};
    return panel;
}

// A fighter whose every field differs, so a stray write shows.
FighterState earlierFighter() {
    FighterState f;
    // The thirteen fields get 101 to 113 in this order, so strength is 107 and armour 110, and no
    // panel text used here equals one of them.
    std::int32_t value = 101;
    for (std::int32_t* field : {&f.lp, &f.ap, &f.attackValue, &f.defenceValue, &f.attackTotal,
                                &f.defenceTotal, &f.strength, &f.dexterity, &f.agility, &f.armour,
                                &f.damage, &f.attackRoll, &f.defenceRoll})
        *field = value++;
    return f;
}

TEST(ApplyFighterValues, AnUntouchedPanelGivesTheInitialValuesAndKeepsTheArmour) {
    FighterState fighter = earlierFighter();
    // Starting from a copy means that any field not assigned below must come out unchanged.
    FighterState expected = fighter;
    expected.lp = 15;
    expected.ap = 15;
    expected.attackValue = 10;
    expected.defenceValue = 10;
    expected.strength = 70;
    expected.dexterity = 70;
    expected.agility = 70;

    const ApplyResult result = applyFighterValues(untouchedPanel(), fighter);

    EXPECT_EQ(fighter, expected); // totals, rolls and damage untouched too
    EXPECT_EQ(result.action, ApplyAction::None);
}

TEST(ApplyFighterValues, AFaultyFieldStopsThereKeepingTheFieldsBeforeIt) {
    PanelEntries panel = untouchedPanel();
    // "abc" stands in the place of strength. The four values before it are stored, while the valid
    // 5 and 6 after it and the chosen armour class 3 must not arrive.
    panel.numberTexts = {"20", "21", "22", "23", "abc", "5", "6"};
    panel.armourClassIndex = 3;
    panel.weaponIndex = 0;
    FighterState fighter = earlierFighter();
    FighterState expected = fighter;
    expected.lp = 20;
    expected.ap = 21;
    expected.attackValue = 22;
    expected.defenceValue = 23;

    try {
        applyFighterValues(panel, fighter);
        ADD_FAILURE() << "no conversion error";
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'abc' ist kein gültiger Integerwert");
    }
    // Nothing is rolled back: LP to defence hold the new values, while strength is still 107 and
    // armour still 110.
    EXPECT_EQ(fighter, expected);
}

TEST(ApplyFighterValues, EachFieldGoesToItsOwnValue) {
    PanelEntries panel = untouchedPanel();
    // Seven different numbers show any two fields that are swapped. The -7 is stored as it is, so
    // the take-over sets no lower bound.
    panel.numberTexts = {"1", "2", "3", "4", "5", "6", " -7"};
    FighterState fighter;
    applyFighterValues(panel, fighter);
    EXPECT_EQ(fighter.lp, 1);
    EXPECT_EQ(fighter.ap, 2);
    EXPECT_EQ(fighter.attackValue, 3);
    EXPECT_EQ(fighter.defenceValue, 4);
    EXPECT_EQ(fighter.strength, 5);
    EXPECT_EQ(fighter.dexterity, 6);
    EXPECT_EQ(fighter.agility, -7);
}

TEST(ApplyFighterValues, TheProtectionListWinsOverTheArmourClass) {
    struct Case {
        const char* what;
        std::int32_t armourClass, protection, armour;
    };
    // -1 means nothing selected, which is not the same as position 0, a real choice of armour 0.
    // The last valid positions are 6 for the class and 10 for the protection, so 7 and 11 are the
    // first ones past the lists.
    const Case cases[] = {
        {"nothing selected keeps the armour", -1, -1, 9},
        {"armour class alone", 5, -1, 5},
        {"first armour class is 0", 0, -1, 0},
        {"protection alone", -1, 10, 10},
        {"protection 0 is a choice too", -1, 0, 0},
        {"both: protection wins", 6, 2, 2},
        {"both: protection wins even when lower", 3, 0, 0},
        {"positions past the lists are no choice", 7, 11, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelEntries panel = untouchedPanel();
        panel.armourClassIndex = c.armourClass;
        panel.protectionIndex = c.protection;
        FighterState fighter;
        // None of the cases selects 9, so a 9 at the end can only be the armour the fighter
        // already had.
        fighter.armour = 9;
        applyFighterValues(panel, fighter);
        EXPECT_EQ(fighter.armour, c.armour);
    }
}

TEST(ApplyFighterValues, TheWeaponAnswerTellsTheWindowWhatToDo) {
    struct Case {
        const char* what;
        std::int32_t weapon;
        const char* strength;
        ApplyAction action;
        const char* code;
        int dialog;
        std::string_view message;
    };
    // An empty code, a dialog of -1 and an empty message mean that the field is not used for this
    // action. Dialog numbers begin at 0, so 0 must not be read as no dialog.
    const Case cases[] = {
        {"damage code", 2, "70", ApplyAction::WriteDamageCode, "1W6", -1, {}},
        {"mode dialog", 5, "70", ApplyAction::ShowModeDialog, "", 0, {}},
        {"refused", 17, "70", ApplyAction::ShowMessage, "", -1, kRefusedMessage},
        {"not available", 26, "70", ApplyAction::ShowMessage, "", -1, kNotAvailableMessage},
        {"no weapon", -1, "70", ApplyAction::None, "", -1, {}},
        // Streitaxt needs Stärke 61: the 61 typed now counts, not the 50 stored before.
        {"typed Stärke counts", 10, "61", ApplyAction::WriteDamageCode, "1W6+1", -1, {}},
        {"typed Stärke refuses", 10, "60", ApplyAction::ShowMessage, "", -1, kRefusedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelEntries panel = untouchedPanel();
        panel.numberTexts[4] = c.strength;
        panel.weaponIndex = c.weapon;
        panel.protectionIndex = 4;
        FighterState fighter;
        // 50 would refuse the Streitaxt, so the case with 61 typed passes only if the new strength
        // is stored before the weapon is checked.
        fighter.strength = 50;
        const ApplyResult result = applyFighterValues(panel, fighter);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.damageCode, c.code);
        EXPECT_EQ(result.modeDialog, c.dialog);
        EXPECT_EQ(result.message, c.message);
        // The caption is set together with the message and stays empty for the other actions.
        EXPECT_EQ(result.caption, c.message.empty() ? "" : "Fehler");
        // A weapon that is not taken still leaves this operation's numbers and armour.
        EXPECT_EQ(fighter.lp, 15);
        EXPECT_EQ(fighter.armour, 4);
    }
}

} // namespace
} // namespace kampf
