/*
 * Checks which weapons a fighter may take, how the allowed ones compare, and which LP count as
 * those of his last take-over. weaponChoices splits the catalog by strength and dexterity into
 * allowed choices and refused weapons. The allowed ones are handed to compareWeapons, whose rows
 * must match computeExactOdds run on the same fight with only the damage text exchanged, and to
 * WeaponComparison::limit, which tells whether exact odds can be had at all. The expected indexes,
 * captions and counts come from the weapon catalog, so a changed catalog changes them too.
 */
#include "forecast/weapon_comparison.h"

#include "setup/weapon_catalog.h"
#include "tests/forecast/fight_setups.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace kampf {
namespace {

using test::fight;
using test::fighter;

// The result points into the given vector and is valid only as long as that vector lives. A caller
// that reads through it must hold the vector in a variable; on a temporary it can only be compared
// with nullptr in the same expression.
const WeaponChoice* findChoice(const std::vector<WeaponChoice>& choices, std::string_view label) {
    for (const WeaponChoice& choice : choices)
        if (choice.label() == label)
            return &choice;
    return nullptr;
}

// Matches the whole catalog caption, damage codes in brackets included, so "Fuchtel" alone finds
// nothing.
const RefusedWeapon* findRefused(const WeaponChoices& choices, std::string_view caption) {
    for (const RefusedWeapon& weapon : choices.refused)
        if (weapon.weapon == caption)
            return &weapon;
    return nullptr;
}

TEST(WeaponChoices, EveryWeaponIsEitherAllowedOrRefusedAsTheWeaponCheckAnswers) {
    const auto weapons = WeaponCatalog::entries();
    // 60/30 lies one below the minimum of the Fuchtel (61/31) in both values, and 0/0 and 100/100
    // take in the low and high ends.
    for (const auto& [strength, dexterity] :
         std::vector<std::pair<int, int>>{{70, 70}, {0, 0}, {100, 100}, {60, 30}, {31, 81}}) {
        SCOPED_TRACE(std::to_string(strength) + "/" + std::to_string(dexterity));
        const WeaponChoices choices = weaponChoices(1, strength, dexterity);
        std::set<std::int32_t> allowed;
        for (const WeaponChoice& choice : choices.allowed)
            allowed.insert(choice.weaponIndex);
        std::set<std::int32_t> refused;
        for (const RefusedWeapon& weapon : choices.refused)
            refused.insert(weapon.weaponIndex);
        // The set drops repeated indexes, so the two sizes differ as soon as one weapon is refused
        // twice. The allowed list gets no such check, because a weapon with several modes rightly
        // appears there once per mode.
        EXPECT_EQ(choices.refused.size(), refused.size()) << "a weapon refused twice";
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            const WeaponOutcomeKind kind = checkWeapon(index, strength, dexterity).kind;
            // ModeDialog counts as taken: the weapon has passed the check and only its mode is
            // still to be chosen.
            const bool taken =
                kind == WeaponOutcomeKind::Damage || kind == WeaponOutcomeKind::ModeDialog;
            // count() on a set is 0 or 1, so these two lines together demand that each catalog
            // index is in exactly one of the two sets.
            EXPECT_EQ(allowed.count(index), taken ? 1U : 0U) << weapons[i].caption;
            EXPECT_EQ(refused.count(index), taken ? 0U : 1U) << weapons[i].caption;
        }
    }
    // The panels' initial values: 45 weapons, eight of them with 21 modes between them.
    const WeaponChoices initial = weaponChoices(1, 70, 70);
    // 45 - 8 = 37 weapons give one choice each, and with the 21 modes that makes 58. The 45 taken
    // and 14 refused weapons together are the 59 entries of the catalog.
    EXPECT_EQ(initial.allowed.size(), 58U);
    EXPECT_EQ(initial.refused.size(), 14U);
}

TEST(WeaponChoices, ARefusedWeaponCarriesTheBoxTextAndTheRequirementNotMet) {
    struct Case {
        int strength, dexterity;
        std::string_view caption;
        std::string reason;
    };
    const std::string refused(kRefusedMessage);
    // Each unmet requirement is named with its minimum and the value given, strength before
    // dexterity, joined by a semicolon. A weapon that is not available gets its own message
    // without a bracket, even at 100/100.
    const Case cases[] = {
        {60, 31, "Fuchtel (1W6+1)", refused + " (Stärke mindestens 61, nicht 60)"},
        {61, 30, "Fuchtel (1W6+1)", refused + " (Geschick mindestens 31, nicht 30)"},
        {60, 30, "Fuchtel (1W6+1)",
         refused + " (Stärke mindestens 61, nicht 60; Geschick mindestens 31, nicht 30)"},
        {70, 70, "Ogerhammer (4W6-3/4W6)", refused + " (Stärke mindestens 91, nicht 70)"},
        {-5, 70, "Keule (1W6-1)", refused + " (Stärke mindestens 1, nicht -5)"},
        {100, 100, "Faustkampf (1W6-4)", std::string(kNotAvailableMessage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption));
        const WeaponChoices choices = weaponChoices(2, c.strength, c.dexterity);
        const RefusedWeapon* weapon = findRefused(choices, c.caption);
        // The check must end the test here, because the next line reads through the pointer.
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->reason, c.reason);
    }
    // Exactly the minimum passes.
    EXPECT_EQ(findRefused(weaponChoices(1, 61, 31), "Fuchtel (1W6+1)"), nullptr);
    // An empty reason stands for a weapon that is not refused.
    EXPECT_EQ(refusalReason(1, 61, 31), "");
}

TEST(WeaponChoices, AWeaponWithSeveralModesGivesOneChoicePerModeInTheDialogsOrder) {
    const WeaponChoices choices = weaponChoices(1, 70, 70);
    // Finds the first of the Lanze's choices; its modes are expected to follow one another
    // directly, so the iterator can be indexed by mode.
    const auto lanze = std::find_if(choices.allowed.begin(), choices.allowed.end(),
                                    [](const WeaponChoice& c) { return c.weaponIndex == 12; });
    ASSERT_NE(lanze, choices.allowed.end());
    ASSERT_LE(lanze + 3, choices.allowed.end());
    const std::string labels[] = {"Lanze – normal (1W6)", "Lanze – Sturmangriff (2W6+2)",
                                  "Lanze – Sturmangriff zu Pferd (3W6+3)"};
    const std::string_view codes[] = {"1W6", "2W6+2", "3W6+3"};
    // Modes count from 0 in the order of the codes in the caption, so mode 1 is the Sturmangriff
    // with 2W6+2.
    for (int m = 0; m < 3; ++m) {
        const WeaponChoice& choice = lanze[m];
        EXPECT_EQ(choice.weaponIndex, 12);
        EXPECT_EQ(choice.mode, m);
        // The weapon field keeps the full catalog caption, while the label names one mode and only
        // that mode's code.
        EXPECT_EQ(choice.weapon, "Lanze (1W6/2W6+2/3W6+3)");
        EXPECT_EQ(choice.label(), labels[m]);
        EXPECT_EQ(choice.damageCode, codes[m]);
    }
    EXPECT_NE(lanze[3].weaponIndex, 12);
    // A weapon with one mode has no mode; fighter 2's Glefe dialog spells its own caption.
    const WeaponChoice* dolch = findChoice(choices.allowed, "Dolch (1W6-1)");
    ASSERT_NE(dolch, nullptr);
    EXPECT_FALSE(dolch->mode.has_value());
    EXPECT_NE(
        findChoice(weaponChoices(2, 70, 70).allowed, "Glefe – Sturmmangriff stechend (1W6+2)"),
        nullptr);
    EXPECT_NE(findChoice(choices.allowed, "Glefe – Sturmangriff stechend (1W6+2)"), nullptr);
}

TEST(WeaponComparison, EachRowIsTheExactOddsOfTheFightWithThatWeaponFromTheFightersSide) {
    for (const int self : {1, 2}) {
        SCOPED_TRACE(self);
        FighterSetup me = fighter(18, 11, 9, 1, "1W6");
        me.values.strength = 70;
        me.values.dexterity = 70;
        const FighterSetup opponent = fighter(16, 12, 10, 2, "1W6+1");
        // The fighter under test stands in slot 1 or slot 2, so a comparison that mixed up the two
        // sides would fail in one of the two passes.
        const FightSetup base = self == 1 ? fight(me, opponent) : fight(opponent, me);
        const WeaponChoices choices = weaponChoices(self, 70, 70);
        const std::vector<ComparisonRow> rows = compareWeapons(base, self, choices.allowed);
        ASSERT_EQ(rows.size(), choices.allowed.size());
        for (const ComparisonRow& row : rows) {
            SCOPED_TRACE(row.choice.label());
            // Each row starts from a fresh copy of the base fight, so that the damage text of one
            // weapon cannot carry over to the next.
            FightSetup withWeapon = base;
            withWeapon.fighters[static_cast<std::size_t>(self - 1)].damageText =
                std::string(row.choice.damageCode);
            const ExactOdds odds = computeExactOdds(withWeapon);
            // The odds are named by fighter number and the rows by side, so for fighter 2 the
            // opponent's loss is only1Loses. EXPECT_EQ leaves no room for rounding differences.
            EXPECT_EQ(row.opponentLoses, self == 1 ? odds.only2Loses : odds.only1Loses);
            EXPECT_EQ(row.selfLoses, self == 1 ? odds.only1Loses : odds.only2Loses);
            EXPECT_EQ(row.bothLose, odds.bothLose);
            EXPECT_EQ(row.noEnd, odds.noEnd);
            EXPECT_EQ(row.expectedRounds, odds.expectedRounds);
        }
        // Best first; equal chances keep the list's order.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const ComparisonRow& a = rows[i - 1];
            const ComparisonRow& b = rows[i];
            // With equal chances the lower weapon index comes first, and within one weapon the
            // lower mode; a choice without a mode counts as 0. The strict comparison also fails if
            // the same choice stands twice in a row.
            EXPECT_TRUE(a.opponentLoses > b.opponentLoses ||
                        (a.opponentLoses == b.opponentLoses &&
                         std::make_pair(a.choice.weaponIndex, a.choice.mode.value_or(0)) <
                             std::make_pair(b.choice.weaponIndex, b.choice.mode.value_or(0))))
                << i;
        }
        EXPECT_EQ(rows.front().choice.label(), "Lanze – Sturmangriff zu Pferd (3W6+3)");
    }
}

TEST(WeaponComparison, AFightBeyondTheExactOddsIsNamedBeforeAnythingIsComputed) {
    const std::vector<WeaponChoice> allowed = weaponChoices(1, 70, 70).allowed;
    // 1000 LP on both sides still pass and 1001 on one side do not, which fixes the bound from
    // both directions.
    EXPECT_EQ(
        WeaponComparison(fight(fighter(1000, 10, 10, 0, "0"), fighter(1000, 10, 10, 0, "1W6")), 1)
            .limit(allowed),
        ExactOddsLimit::None);
    EXPECT_EQ(
        WeaponComparison(fight(fighter(1001, 10, 10, 0, "0"), fighter(20, 10, 10, 0, "1W6")), 1)
            .limit(allowed),
        ExactOddsLimit::Lp);
    // The opponent's damage held from a fight file, with no code on the label.
    FighterSetup opponent = fighter(20, 10, 10, 0, "0");
    // The damage text stays "0" here, so the limit is reached only if the stored damage number is
    // looked at as well.
    opponent.values.damage = 5000;
    EXPECT_EQ(WeaponComparison(fight(fighter(20, 10, 10, 0, "0"), opponent), 1).limit(allowed),
              ExactOddsLimit::Loss);
}

TEST(LpAsTakenOver, IsTheLpOfTheLastTakeOverNotOfTheLastRound) {
    const auto session = [](std::int32_t lp1, std::int32_t lp2) {
        CombatSession s;
        s.fighter1.lp = lp1;
        s.fighter2.lp = lp2;
        return s;
    };
    const auto round = [](CombatSession before, CombatSession after) {
        return PlayedRound{before, 0, after, {}, {}};
    };
    FightHistory history;
    // With no round recorded, the LP of the current session are the answer.
    EXPECT_EQ(lpAsTakenOver(history, session(20, 17), 1), 20);
    EXPECT_EQ(lpAsTakenOver(history, session(20, 17), 2), 17);
    history.record(round(session(20, 17), session(18, 17)));
    history.record(round(session(18, 17), session(12, 15)));
    // Each round begins with the LP the one before ended with (20 to 18, 18 to 12), so the search
    // goes back to the first round's 20.
    EXPECT_EQ(lpAsTakenOver(history, session(12, 15), 1), 20); // the fight's start
    EXPECT_EQ(lpAsTakenOver(history, session(12, 15), 2), 17);
    // Fighter 1 taken over again with 25 LP after round 2; then a third round.
    EXPECT_EQ(lpAsTakenOver(history, session(25, 15), 1), 25);
    // This round begins at 25 although the one before ended at 12, and that break marks the
    // take-over. Fighter 2 goes on from 15 to 15 without a break, so his answer remains the 17 of
    // the start.
    history.record(round(session(25, 15), session(22, 15)));
    EXPECT_EQ(lpAsTakenOver(history, session(22, 15), 1), 25);
    EXPECT_EQ(lpAsTakenOver(history, session(22, 15), 2), 17);
}

} // namespace
} // namespace kampf
