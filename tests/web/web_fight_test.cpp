// The web page's core, driven by the requests the page sends: the take-over's stop at a faulty
// field, the mode dialog, a file's round trip, a bad file, the forecast request.
#include "web/core/web_fight.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

using Json = nlohmann::json;

Json panel(std::vector<std::string> numbers, Json weapon, Json armourClass = nullptr) {
    return {{"numbers", std::move(numbers)},
            {"weapon", std::move(weapon)},
            {"armourClass", std::move(armourClass)},
            {"protection", nullptr},
            {"alternative", false}};
}

const std::vector<std::string> kDefaults{"15", "15", "10", "10", "70", "70", "70"};

TEST(WebFight, AFaultyFieldShowsTheConversionErrorAndKeepsTheFieldsBeforeIt) {
    WebFight fight;
    const Json answer =
        fight.handle({{"op", "apply"},
                      {"fighter", 2},
                      {"panel", panel({"22", "33", "1,5", "10", "70", "70", "70"}, 0)}});
    ASSERT_EQ(answer.at("effects").size(), 1u);
    const Json& box = answer["effects"][0];
    EXPECT_EQ(box["caption"], "kampfgenerator");
    EXPECT_EQ(box["text"], "'1,5' ist kein gültiger Integerwert.");
    EXPECT_EQ(box["buttons"], "ok");
    EXPECT_EQ(answer["damageTexts"][1], "0"); // the weapon check was never reached

    const Json input = fight.handle({{"op", "forecastInput"}});
    EXPECT_EQ(input["fighters"][1]["values"]["lp"], 22);
    EXPECT_EQ(input["fighters"][1]["values"]["ap"], 33);
    EXPECT_EQ(input["fighters"][1]["values"]["attackValue"], 0);
}

TEST(WebFight, ARefusedWeaponIsAFehlerBoxWithOkAndAbbrechen) {
    WebFight fight;
    const Json answer = fight.handle(
        {{"op", "apply"},
         {"fighter", 1},
         {"panel", panel({"15", "15", "10", "10", "10", "10", "70"}, 1)}}); // Fuchtel: St 61
    ASSERT_EQ(answer.at("effects").size(), 1u);
    EXPECT_EQ(answer["effects"][0]["caption"], "Fehler");
    EXPECT_EQ(answer["effects"][0]["text"],
              "Sie haben nicht die erforderlichen Basiseigenschaften");
    EXPECT_EQ(answer["effects"][0]["buttons"], "okCancel");
}

TEST(WebFight, TheModeDialogWritesOnlyOnOkAndKeepsItsChoice) {
    WebFight fight;
    const Json applied =
        fight.handle({{"op", "apply"}, {"fighter", 2}, {"panel", panel(kDefaults, 12)}}); // Lanze
    ASSERT_EQ(applied.at("effects").size(), 1u);
    EXPECT_EQ(applied["effects"][0]["kind"], "modeDialog");
    EXPECT_EQ(applied["effects"][0]["form"], 12);

    Json view =
        fight.handle({{"op", "selectMode"}, {"fighter", 2}, {"modeDialog", 1}, {"mode", 2}});
    EXPECT_EQ(view["damageTexts"][1], "0");
    EXPECT_EQ(view["modeChoices"][1][1], 2);
    view = fight.handle({{"op", "confirmMode"}, {"fighter", 2}, {"modeDialog", 1}});
    EXPECT_EQ(view["damageTexts"][1], "3W6+3");
}

TEST(WebFight, ASavedFightOpensElsewhereAndPlaysOnWithTheSameRound) {
    WebFight first;
    first.handle({{"op", "apply"}, {"fighter", 1}, {"panel", panel(kDefaults, 2, 3)}});
    first.handle({{"op", "apply"}, {"fighter", 2}, {"panel", panel(kDefaults, 0)}});
    first.handle({{"op", "playRound"}});
    const Json panels = Json::array({panel(kDefaults, 2, 3), panel(kDefaults, 0)});
    const std::string text = first.handle({{"op", "save"}, {"panels", panels}})["text"];

    WebFight second;
    const Json opened =
        second.handle({{"op", "open"}, {"text", text}, {"fileName", "kampf.kampf"}});
    ASSERT_TRUE(opened.at("ok").get<bool>());
    EXPECT_EQ(opened["panels"], panels);
    EXPECT_EQ(opened["numbers"], first.handle({{"op", "view"}})["numbers"]);
    // Everything but which panels were taken over, which a file does not hold.
    Json next = second.handle({{"op", "playRound"}});
    Json expected = first.handle({{"op", "playRound"}});
    next.erase("takenOver");
    expected.erase("takenOver");
    EXPECT_EQ(next, expected);
    EXPECT_EQ(second.handle({{"op", "log"}})["csv"], first.handle({{"op", "log"}})["csv"]);
}

TEST(WebFight, ABadFileIsAFehlerBoxAndChangesNothing) {
    WebFight fight;
    fight.handle({{"op", "apply"}, {"fighter", 1}, {"panel", panel(kDefaults, 2)}});
    fight.handle({{"op", "playRound"}});
    const Json before = fight.handle({{"op", "view"}});
    const Json answer =
        fight.handle({{"op", "open"}, {"text", "{\"format\": 3}"}, {"fileName", "alt.kampf"}});
    EXPECT_FALSE(answer.at("ok").get<bool>());
    ASSERT_EQ(answer.at("effects").size(), 1u);
    EXPECT_EQ(answer["effects"][0]["caption"], "Fehler");
    EXPECT_EQ(answer["effects"][0]["text"].get<std::string>().rfind(
                  "Die Datei „alt.kampf“ kann nicht geöffnet werden.\n\n", 0),
              0u);
    EXPECT_EQ(fight.handle({{"op", "view"}}), before);
}

TEST(WebFight, TheForecastRequestAnswersLinesOrWhyThereAreNone) {
    WebFight fight;
    fight.handle({{"op", "apply"}, {"fighter", 1}, {"panel", panel(kDefaults, 2)}});
    Json input = fight.handle({{"op", "forecastInput"}});
    EXPECT_EQ(fight.handle({{"op", "forecast"}, {"input", input}})["message"],
              "Noch keine Prognose: Bitte erst für beide Kämpfer „Werte übernehmen“ klicken.");

    fight.handle({{"op", "apply"}, {"fighter", 2}, {"panel", panel(kDefaults, nullptr)}});
    input = fight.handle({{"op", "forecastInput"}});
    input["selectedWeapons"] = {2, nullptr};
    const Json forecast = fight.handle({{"op", "forecast"}, {"input", input}});
    EXPECT_EQ(forecast["lines"][1], "Kämpfer 2 verliert: 100,0 %");
    EXPECT_EQ(forecast["notes"],
              Json::array({"Kämpfer 2 richtet keinen Schaden an: keine Waffe gewählt"}));
}

TEST(WebFight, AnUnknownRequestIsAnErrorAndChangesNothing) {
    WebFight fight;
    const Json before = fight.handle({{"op", "view"}});
    EXPECT_TRUE(fight.handle({{"op", "fly"}}).contains("error"));
    EXPECT_TRUE(fight.handle({{"op", "apply"}, {"fighter", 3}}).contains("error"));
    EXPECT_EQ(fight.handle({{"op", "view"}}), before);
}

} // namespace
} // namespace kampf
