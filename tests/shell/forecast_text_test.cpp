// What the forecast says: chances that only round to 0 or 100 %, a fighter who deals no damage,
// and the chart's real round numbers.
#include "shell/forecast_text.h"

#include "shell/german_numbers.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

// A share that rounds to 0 or 100 without being there gets a bound instead: 0.0004 is 0.04 %,
// would read 0,0 and becomes "< 0,1 %", while 0.0006 rounds up to 0,1. Differences as small as
// 3e-17 count as rounding noise, but 1e-9 does not.
TEST(GermanPercent, OnlyAnExactZeroOrOneReadsAsZeroOrAHundred) {
    struct Case {
        double share;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {0.0, 1, "0,0 %"},
        {1.0, 1, "100,0 %"},
        {0.9999999999999997, 1, "100,0 %"}, // a certain outcome with the odds' rounding noise
        {3e-17, 1, "0,0 %"},
        {0.0004, 1, "< 0,1 %"},
        {1e-9, 1, "< 0,1 %"},
        {0.9996, 1, "> 99,9 %"},
        {1.0 - 1e-9, 1, "> 99,9 %"},
        {0.0006, 1, "0,1 %"},
        {0.421, 1, "42,1 %"},
        {0.00004, 2, "< 0,01 %"},
        {0.99996, 2, "> 99,99 %"},
        {0.475, 2, "47,50 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(germanPercent(c.share, c.digits), c.text);
    }
}

TEST(GermanNumber, GroupsThousandsAndNeverShowsMinusZero) {
    EXPECT_EQ(germanNumber(1234.56, 1), "1.234,6");
    EXPECT_EQ(germanNumber(1234567.0, 1), "1.234.567,0");
    // Rounds to zero at one digit, and the sign has to go with it.
    EXPECT_EQ(germanNumber(-0.04, 1), "0,0");
    EXPECT_EQ(germanNumber(-1234.5, 2), "-1.234,50");
    // Dividing by zero gives positive infinity in IEEE arithmetic, which is shown as a word.
    EXPECT_EQ(germanNumber(1.0 / 0.0, 1), "unendlich");
}

// Both fighters get the same values, so a fight differs only in the two damage texts.
FightSetup fight(const char* damage1, const char* damage2) {
    FightSetup setup;
    for (FighterSetup& fighter : setup.fighters)
        fighter.values = {15, 15, 10, 10, 0, 0, 70, 70, 70, 0, 0, 0, 0};
    setup.fighters[0].damageText = damage1;
    setup.fighters[1].damageText = damage2;
    return setup;
}

TEST(ForecastText, SaysWhyAFighterDealsNoDamage) {
    // Lanze opens a mode dialog and can thus be selected with no code written yet; Dolch brings
    // its code directly.
    constexpr std::int32_t kLanze = 12;
    constexpr std::int32_t kDolch = 0;
    struct Case {
        const char* name;
        const char* damageText;
        std::int32_t damage;
        std::optional<std::int32_t> weapon;
        const char* line;
    };
    // A note needs both the text "0" and damage 0; the third case breaks the first condition and
    // the last case the second. The selected weapon then decides which reason is given.
    const Case cases[] = {
        {"no weapon chosen", "0", 0, std::nullopt,
         "Kämpfer 2 richtet keinen Schaden an: keine Waffe gewählt"},
        {"a mode dialog closed without a choice", "0", 0, kLanze,
         "Kämpfer 2 richtet keinen Schaden an: keine Angriffsart gewählt"},
        {"a weapon whose code is written", "1W6", 0, kDolch, ""},
        {"no code, but the damage of an earlier round goes on", "0", 4, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForecastInput input;
        input.fight = fight("1W6", c.damageText);
        input.fight.fighters[1].values.damage = c.damage;
        input.takenOver = {true, true};
        input.selectedWeapons = {kDolch, c.weapon};
        const ForecastText text = forecastText(computeExactOdds(input.fight), input);
        // An empty line stands for no note at all, which is not the same as a list holding one
        // empty text.
        if (*c.line == '\0')
            EXPECT_TRUE(text.notes.empty());
        else
            EXPECT_EQ(text.notes, std::vector<std::string>{c.line});
    }
}

TEST(ForecastText, NoDamageOnEitherSideExplainsTheCertainLoss) {
    // Neither fighter can wound: the fight can never end, and both say why.
    ForecastInput input;
    input.fight = fight("0", "0");
    input.takenOver = {true, true};
    const ForecastText text = forecastText(computeExactOdds(input.fight), input);
    EXPECT_EQ(text.lines[3], "Kein Ende möglich: 100,0 %");
    EXPECT_EQ(text.notes.size(), 2u);
    // No fight ends, so there is no round to draw a bar for.
    EXPECT_TRUE(text.bars.empty());
}

TEST(ForecastText, TheChartCountsTheFightsRealRounds) {
    ForecastInput input;
    input.fight = fight("2W6", "2W6");
    input.takenOver = {true, true};
    // Computed once for both texts, so roundsPlayed is the only thing that changes and the number
    // of bars has to stay.
    const ExactOdds odds = computeExactOdds(input.fight);

    const ForecastText fresh = forecastText(odds, input);
    input.roundsPlayed = 9;
    const ForecastText later = forecastText(odds, input);

    ASSERT_FALSE(fresh.bars.empty());
    ASSERT_EQ(fresh.bars.size(), later.bars.size());
    // Only the start is compared, because the first bin may cover several rounds; 9 rounds played
    // turn its 1 into 10.
    EXPECT_EQ(fresh.bars.front().label.substr(0, 1), "1");
    EXPECT_EQ(later.bars.front().label.substr(0, 2), "10");
    EXPECT_EQ(later.chartDescription.substr(0, 2), "10");
}

TEST(RoundBinLabel, AddsTheRoundsPlayedToEveryKindOfBin) {
    // Both ends move by the rounds played: 1 to 3 becomes 10 to 12. The open bin begins at 31 + 9
    // = 40 and so reads "über 39", the round before it.
    EXPECT_EQ(roundBinLabel({1, 1, false}, 9), "10");
    EXPECT_EQ(roundBinLabel({1, 3, false}, 9), "10–12");
    EXPECT_EQ(roundBinLabel({31, 31, true}, 9), "über 39");
    EXPECT_EQ(roundBinLabel({4, 6, false}, 0), "4–6");
}

TEST(NoForecastReason, WaitsForBothTakeOversUnlessTheFightCameBackWithValues) {
    ForecastInput input;
    input.fight = fight("1W6", "1W6");
    input.fight.fighters[1].values = {};
    input.takenOver = {true, false};
    EXPECT_EQ(noForecastReason(input), "Noch keine Prognose: Bitte erst für beide Kämpfer "
                                       "„Werte übernehmen“ klicken.");
    // Fighter 2's values are still the empty ones from above; both take-overs are enough to lift
    // the wait.
    input.takenOver = {true, true};
    EXPECT_EQ(noForecastReason(input), "");
    // A decided fight has its own reason, even after both take-overs.
    input.decided = true;
    EXPECT_EQ(noForecastReason(input), "Der Kampf ist entschieden.");
}

} // namespace
} // namespace kampf
