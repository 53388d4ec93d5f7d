/*
 * Checks the texts and the JSON that writeOdds makes from exact odds, and the helpers that align
 * columns and format numbers. Options come from the real parser, the odds from computeExactOdds,
 * and both go into writeOdds with a string stream. The fights are small enough to work out the
 * expected shares by hand.
 */
#include "tools/kampfprognose/report.h"

#include "tools/kampfprognose/text_table.h"

#include <gtest/gtest.h>
#include <sstream>

namespace kampf {
namespace {

// Arguments the parser refuses end the test, because std::get throws after the failed expectation.
ForecastOptions optionsFor(std::vector<std::string_view> args) {
    auto result = parseForecastOptions(args, 1);
    EXPECT_TRUE(std::holds_alternative<ForecastOptions>(result));
    return std::get<ForecastOptions>(result);
}

TEST(OddsReport, JsonCarriesTheOutcomeKeys) {
    // Fighter 1 always hits with 1W6 against RK 2; fighter 2 at 5 LP cannot hit back.
    ForecastOptions options =
        optionsFor({"--json", "--angriff1", "100", "--schaden1", "1W6", "--lp2", "5", "--abwehr2",
                    "-100", "--rk2", "2", "--angriff2", "0"});
    std::ostringstream out;
    // The shares fit a fight that ends at 3 LP or less. From 5 LP a roll of 4 to 6 ends it at
    // once, 0.5. Otherwise a 1 or 2 leaves 5 LP and a 3 leaves 4, which gives 2/6 * 3/6 + 1/6 *
    // 4/6 = 0.2777... for round 2.
    writeOdds(out, options, computeExactOdds(options.fight));
    EXPECT_EQ(
        out.str().rfind("{\"nur1verliert\":0,\"nur2verliert\":1,\"beideVerlieren\":0,"
                        "\"keinEnde\":0,\"rundenErwartet\":1.875,\"rundenVerteilung\":["
                        "{\"runden\":1,\"anteil\":0.5},{\"runden\":2,\"anteil\":0.277777777778}",
                        0),
        0U)
        << out.str();

    options = optionsFor({"--json"});
    // Empties the stream, since the check looks only at the start of the text and would otherwise
    // see the first report again.
    out.str("");
    writeOdds(out, options, computeExactOdds(options.fight));
    EXPECT_EQ(out.str().rfind("{\"nur1verliert\":0,\"nur2verliert\":0,\"beideVerlieren\":0,"
                              "\"keinEnde\":1,\"rundenErwartet\":null,\"rundenVerteilung\":[],",
                              0),
              0U)
        << out.str();
}

TEST(OddsReport, TextShowsOutcomeAndHistogram) {
    const ForecastOptions options = optionsFor({"--angriff1", "100", "--schaden1", "1W6", "--lp2",
                                                "5", "--abwehr2", "-100", "--rk2", "2"});
    std::ostringstream out;
    writeOdds(out, options, computeExactOdds(options.fight));
    const std::string text = out.str();
    EXPECT_NE(text.find("nur Kämpfer 2 verliert   100,00 %\n"), std::string::npos) << text;
    EXPECT_NE(text.find("1        50,00 %   ########################################\n"),
              std::string::npos)
        << text;
}

TEST(OddsReport, TheHistogramCountsTheRealRoundsOfAFightFromAFile) {
    ForecastOptions options = optionsFor({"--angriff1", "100", "--schaden1", "1W6", "--lp2", "5",
                                          "--abwehr2", "-100", "--rk2", "2"});
    options.roundsPlayed = 9; // as --datei sets it
    std::ostringstream out;
    writeOdds(out, options, computeExactOdds(options.fight));
    EXPECT_NE(out.str().find("Kampfende mit Runde\nRunden     Anteil\n10        50,00 %"),
              std::string::npos)
        << out.str();
    // Eight rounds get a row of their own, 10 to 17. The chance of still fighting after them is
    // (1/3)^8 * (1 + 8/2) = 5/6561, or 0,08 %.
    EXPECT_NE(out.str().find("\nüber 17    0,08 %"), std::string::npos) << out.str();

    // Current LP without a file: the rounds are counted from now, and the heading says so.
    options = optionsFor({"--angriff1", "100", "--schaden1", "1W6", "--lp2", "8", "--jetzt-lp2",
                          "5", "--abwehr2", "-100", "--rk2", "2"});
    out.str("");
    writeOdds(out, options, computeExactOdds(options.fight));
    EXPECT_NE(out.str().find("Kampfende in weiteren Runden\nRunden    Anteil\n1        50,00 %"),
              std::string::npos)
        << out.str();
}

TEST(OddsReport, AChanceThatOnlyRoundsToZeroSaysSo) {
    // Fighter 2 hits only with a 20 and at most 3 LP a hit; fighter 1 needs a few rounds for
    // 30 LP: fighter 1 loses only in a tiny share of the fights.
    const ForecastOptions options =
        optionsFor({"--lp1", "10", "--angriff1", "15", "--schaden1", "3W6+3", "--lp2", "30",
                    "--angriff2", "1", "--abwehr1", "0", "--schaden2", "1W6-3"});
    std::ostringstream out;
    const ExactOdds odds = computeExactOdds(options.fight);
    // The two bounds keep the case meaningful: the chance must be above zero, yet below 0,005 %,
    // so that two decimals would show it as 0,00 %.
    ASSERT_GT(odds.only1Loses, 0.0);
    ASSERT_LT(odds.only1Loses, 0.00005);
    writeOdds(out, options, odds);
    EXPECT_NE(out.str().find("nur Kämpfer 1 verliert   < 0,01 %\n"), std::string::npos)
        << out.str();
}

// 'Kämpfer' has 7 characters but 8 bytes in UTF-8; counting bytes would shift the second column by
// one.
TEST(TextTable, AlignsByCharactersNotBytes) {
    TextTable table;
    table.addRow({"Kämpfer", "1"});
    table.addRow({"LP", "15"});
    std::ostringstream out;
    table.write(out);
    EXPECT_EQ(out.str(), "Kämpfer    1\nLP        15\n");
    // A tiny negative number must not leave a minus sign in front of a rounded zero.
    EXPECT_EQ(decimalText(-0.0001, 2), "0,00");
    EXPECT_EQ(percentText(0.4725), "47,25 %");
}

} // namespace
} // namespace kampf
