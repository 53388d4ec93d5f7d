// The fight log's text: the exact bytes of the clipboard and of the CSV file.
#include "shell/fight_log_table.h"

#include "shell/round_announcement.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kampf::test {
namespace {

// A round as the window records it: fighter 1's attack (22) is parried by fighter 2's defence
// (29) and costs 5 AP; fighter 2's attack (19) misses.
PlayedRound round(std::int32_t number, std::int32_t lp1, std::int32_t lp2,
                  RollSource source = RollSource::Generator) {
    PlayedRound played;
    played.draw.source = source;
    played.after.roundCount = number;
    FighterState& f1 = played.after.fighter1;
    FighterState& f2 = played.after.fighter2;
    // The values follow FighterState's order, not the table's columns: LP, AP, the two base values
    // for attack and defence, their totals, St, Gs, Gw, RK, damage, then the two rolls. The totals
    // add up: 14 + 8 = 22 and 9 + 8 = 17 here, 12 + 7 = 19 and 10 + 19 = 29 below.
    f1 = {lp1, 12, 14, 9, 22, 17, 70, 71, 72, 2, 5, 8, 8};
    f2 = {lp2, -1, 12, 10, 19, 29, 60, 61, 62, 3, 7, 7, 19};
    // Copied only once both states are filled, so the rounds differ in one value: fighter 2's AP
    // fall from 4 to -1, the 5 AP that the sentence names.
    played.before = played.after;
    played.before.fighter2.ap = 4;
    return played;
}

// Two cells, one for each attack, joined by the separator and without a full stop; the spoken
// announcement adds the stops itself.
const std::string kSentences =
    "Kämpfer 1 greift an: pariert (22 ist nicht über Abwehr 29): Kämpfer 2 verliert 5 AP;"
    "Kämpfer 2 greift an: daneben (19 ist nicht über 20)";

const std::string kHeading =
    "Runde;LP K1;LP K2;AP K1;AP K2;Schaden K1;Schaden K2;EW Angriff K1;EW Angriff K2;"
    "Angriffswurf K1;Angriffswurf K2;Angriff gesamt K1;Angriff gesamt K2;EW Abwehr K1;"
    "EW Abwehr K2;Abwehrwurf K1;Abwehrwurf K2;Abwehr gesamt K1;Abwehr gesamt K2;RK K1;RK K2;"
    "St K1;St K2;Gs K1;Gs K2;Gw K1;Gw K2;verloren;Würfel;Angriff von K1;Angriff von K2\r\n";

TEST(FightLogTable, CsvIsMarkedUtf8WithAHeadingRowAndOneRowPerRoundInTheEventPanelsOrder) {
    // The LP are chosen around the limit of the "verloren" column: 4 LP still stand, 3 LP have
    // lost. Round 1 (9 and 4) thus leaves it empty, round 2 (3 and -2) gives "beide", round 3 (4
    // and 3) "Kämpfer 2".
    const FightHistory rounds{round(1, 9, 4), round(2, 3, -2, RollSource::Table), round(3, 4, 3)};
    const std::string expected =
        kHeading + "1;9;4;12;-1;5;7;14;12;8;7;22;19;9;10;8;19;17;29;2;3;70;60;71;61;72;62;;;" +
        kSentences + "\r\n" +
        "2;3;-2;12;-1;5;7;14;12;8;7;22;19;9;10;8;19;17;29;2;3;70;60;71;61;72;62;beide;Tisch;" +
        kSentences + "\r\n" +
        "3;4;3;12;-1;5;7;14;12;8;7;22;19;9;10;8;19;17;29;2;3;70;60;71;61;72;62;Kämpfer 2;;" +
        kSentences + "\r\n";
    EXPECT_EQ(logCsv(rounds), "\xEF\xBB\xBF" + expected);
}

TEST(FightLogTable, ClipboardTextIsTabSeparatedWithPlainLineFeeds) {
    const std::string text = logTabSeparated({round(7, 2, 15)});
    // Drops the CSV's closing "\r\n"; the clipboard text ends its lines with "\n" and has no byte
    // order mark.
    std::string expectedHeading = kHeading.substr(0, kHeading.size() - 2);
    std::replace(expectedHeading.begin(), expectedHeading.end(), ';', '\t');
    std::string sentences = kSentences;
    std::replace(sentences.begin(), sentences.end(), ';', '\t');
    EXPECT_EQ(text, expectedHeading + "\n" +
                        "7\t2\t15\t12\t-1\t5\t7\t14\t12\t8\t7\t22\t19\t9\t10\t8\t19\t17\t29\t2\t3"
                        "\t70\t60\t71\t61\t72\t62\tKämpfer 1\t\t" +
                        sentences + "\n");
}

TEST(FightLogTable, TheDiceColumnNamesTheDevicesAtTheTableAndQuotesWhatWouldSplitACell) {
    PlayedRound typed = round(1, 9, 4, RollSource::Table);
    PlayedRound anna = typed;
    anna.tableDevices = {"Anna"};
    PlayedRound two = typed;
    two.tableDevices = {"Anna", "Ben"};
    PlayedRound odd = typed;
    odd.tableDevices = {"A;\"B\""};
    // Devices of a generated round cannot be, and say nothing if they were.
    PlayedRound generated = round(1, 9, 4);
    generated.tableDevices = {"Anna"};
    const std::vector<std::pair<PlayedRound, std::string>> cases{{typed, "Tisch"},
                                                                 {anna, "Tisch: Anna"},
                                                                 {two, "Tisch: Anna, Ben"},
                                                                 {odd, "Tisch: A;\"B\""},
                                                                 {generated, ""}};
    // logRow gives the bare cell text; quotes are added only when the cells are joined into a
    // line.
    for (const auto& [played, cell] : cases)
        EXPECT_EQ(logRow(played)[kLogDiceColumn], cell);

    // The whole cell is put in quotes and each quote inside it doubled, so its semicolon does not
    // start a new column.
    const std::string csv = logCsv({odd});
    EXPECT_NE(csv.find(";62;;\"Tisch: A;\"\"B\"\"\";Kämpfer 1 greift an"), std::string::npos)
        << csv;
    // The clipboard text quotes this cell too, although it holds no tab.
    const std::string tabs = logTabSeparated({odd});
    EXPECT_NE(tabs.find("\t\"Tisch: A;\"\"B\"\"\"\t"), std::string::npos) << tabs;
}

TEST(FightLogTable, AnEmptyFightIsTheHeadingAlone) {
    EXPECT_EQ(logCsv({}), "\xEF\xBB\xBF" + kHeading);
}

TEST(RoundAnnouncement, SaysTheRoundBothAttacksAndWhereTheFightersStand) {
    // Negative AP are read out as they are, not raised to 0.
    EXPECT_EQ(roundAnnouncement(round(3, 12, 9)),
              "Es ist die 3 Runde des Kampfes. Kämpfer 1 greift an: pariert (22 ist nicht über "
              "Abwehr 29): Kämpfer 2 verliert 5 AP. Kämpfer 2 greift an: daneben (19 ist nicht "
              "über 20). Kämpfer 1: 12 LP, 12 AP. Kämpfer 2: 9 LP, -1 AP.");
}

} // namespace
} // namespace kampf::test
