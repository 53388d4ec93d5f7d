// The web page's core: the desk's events and views in JSON, as the page sends and reads them.
// What happens in which order is the desk's and tested there; these hold the JSON's shapes.
#include "web/core/web_fight.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

using Json = nlohmann::json;

// Builds one fighter's panel as the page sends it. Weapon and armour class are Json, not int, so
// that a caller can pass null for "nothing chosen"; weapon 0 is a real choice and differs from
// null. Protection and the alternative flag are the same in every panel built here.
Json panel(std::vector<std::string> numbers, Json weapon, Json armourClass = nullptr) {
    return {{"numbers", std::move(numbers)},
            {"weapon", std::move(weapon)},
            {"armourClass", std::move(armourClass)},
            {"protection", nullptr},
            {"alternative", false}};
}

// Seven number fields, sent as text because the desk converts them itself. The tests below show
// some places: the first is LP, the second AP, the third the attack value and the fifth Stärke, so
// the order must not change.
const std::vector<std::string> kDefaults{"15", "15", "10", "10", "70", "70", "70"};

// Fighters are counted from 1 in a request but from 0 in the view's arrays: what is taken over for
// fighter 2 is read back at index 1. The whole answer is returned, though tests that only need the
// fighter set up drop it.
Json takeOver(WebFight& fight, int fighter, const Json& entries) {
    return fight.handle({{"op", "takeOver"}, {"fighter", fighter}, {"panel", entries}});
}

TEST(WebFight, AFaultyFieldShowsTheConversionErrorAndKeepsTheFieldsBeforeIt) {
    WebFight fight;
    const Json answer = takeOver(fight, 2, panel({"22", "33", "1,5", "10", "70", "70", "70"}, 0));
    const Json& effects = answer.at("effects");
    // An ASSERT, because indexing a const Json array past its end is undefined; the test must stop
    // here if an effect is missing.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], Json({{"kind", "recoveryCopy"}, {"keep", true}}));
    // The whole object is compared, so an extra or missing key fails as well. The text quotes the
    // entry as typed, with its comma.
    EXPECT_EQ(effects[1], Json({{"kind", "box"},
                                {"caption", "kampfgenerator"},
                                {"text", "'1,5' ist kein gültiger Integerwert."},
                                {"buttons", "ok"},
                                {"icon", "error"}}));
    EXPECT_EQ(answer["view"]["damageTexts"][1], "0"); // the weapon check was never reached

    // The fields are converted from left to right and stored as they succeed: "22" and "33" arrive
    // as LP and AP, "1,5" stops the run, and the attack value keeps the 0 of a fresh fight.
    const Json input = fight.handle({{"op", "forecastInput"}});
    EXPECT_EQ(input["fighters"][1]["values"]["lp"], 22);
    EXPECT_EQ(input["fighters"][1]["values"]["ap"], 33);
    EXPECT_EQ(input["fighters"][1]["values"]["attackValue"], 0);
}

TEST(WebFight, TheModeDialogIsAnEffectAndItsChoiceIsInTheView) {
    WebFight fight;
    const Json applied = takeOver(fight, 2, panel(kDefaults, 12)); // Lanze
    // The dialog request is the last effect of the takeover. Its form is the weapon number sent in
    // the panel, 12, and its dialog number counts from 1 within the fighter.
    EXPECT_EQ(applied["effects"].back(),
              Json({{"kind", "modeDialog"}, {"fighter", 2}, {"modeDialog", 1}, {"form", 12}}));
    // The view holds both fighters' dialogs in one flat list, where dialog 1 of fighter 2 stands
    // at index 10. Nothing is selected until the mode is confirmed.
    EXPECT_EQ(applied["view"]["modeDialogs"][10], Json({{"selected", nullptr}, {"visible", true}}));
    const Json confirmed =
        fight.handle({{"op", "confirmMode"}, {"fighter", 2}, {"modeDialog", 1}, {"mode", 2}});
    // Confirming does three things at once: mode 2 settles the damage text, is remembered as the
    // selection and closes the dialog.
    EXPECT_EQ(confirmed["view"]["damageTexts"][1], "3W6+3");
    EXPECT_EQ(confirmed["view"]["modeDialogs"][10], Json({{"selected", 2}, {"visible", false}}));
}

TEST(WebFight, ASavedFightOpensElsewhereAndPlaysOnWithTheSameRound) {
    WebFight first;
    takeOver(first, 1, panel(kDefaults, 2, 3));
    takeOver(first, 2, panel(kDefaults, 0));
    first.handle({{"op", "playRound"}});
    // Held by value: the answer is a temporary, and a reference to its first effect would dangle
    // after this statement.
    const Json write = first.handle({{"op", "saveFileChosen"}, {"name", "abend"}})["effects"][0];
    EXPECT_EQ(write["kind"], "writeFile");
    EXPECT_EQ(write["name"], "abend.kampf");
    // Choosing a name only hands the page the text to write. The fight counts as unsaved until the
    // page reports fileWritten, so a write that fails leaves it unsaved.
    EXPECT_TRUE(first.handle({{"op", "view"}})["view"]["unsaved"]);
    EXPECT_FALSE(first.handle({{"op", "fileWritten"}, {"name", "abend.kampf"}})["view"]["unsaved"]);

    WebFight second;
    const Json opened =
        second.handle({{"op", "openFile"}, {"text", write["text"]}, {"name", "abend.kampf"}});
    EXPECT_EQ(opened["effects"][0],
              Json({{"kind", "fillPanel"}, {"fighter", 1}, {"panel", panel(kDefaults, 2, 3)}}));
    EXPECT_EQ(opened["view"]["fileLine"], "Datei: abend.kampf");
    EXPECT_EQ(opened["view"]["takeBackText"], "Öffnen zurücknehmen");
    // Everything but which panels were taken over, which a file does not hold.
    Json next = second.handle({{"op", "playRound"}})["view"];
    // Both desks play round two on their own, so the views can only agree if the file carried the
    // dice state along with the fighters. The views are copies, and erasing keys from them does
    // not touch the desks.
    Json expected = first.handle({{"op", "playRound"}})["view"];
    for (const char* differs : {"takenOver", "takeBackText", "fightRevision"}) {
        next.erase(differs);
        expected.erase(differs);
    }
    EXPECT_EQ(next, expected);
    // Compared after both have played on, so the log covers round one, which the second desk knows
    // only from the file, as well as round two.
    EXPECT_EQ(second.handle({{"op", "log"}})["csv"], first.handle({{"op", "log"}})["csv"]);
}

TEST(WebFight, AnOpenLogIsSentOnlyTheRowsThatChanged) {
    WebFight fight;
    takeOver(fight, 1, panel(kDefaults, 2, 3));
    takeOver(fight, 2, panel(kDefaults, 2, 3));
    for (int i = 0; i < 3; ++i)
        fight.handle({{"op", "playRound"}});
    // The desk remembers which rows it last sent, so the order of the logRows calls matters. A
    // fresh request ignores that memory: it keeps 0 rows and sends all of them with the headings.
    const Json fresh = fight.handle({{"op", "logRows"}, {"fresh", true}});
    EXPECT_EQ(fresh["keep"], 0);
    EXPECT_EQ(fresh["rows"], fight.handle({{"op", "log"}})["rows"]);
    EXPECT_EQ(fresh["headings"], fight.handle({{"op", "log"}})["headings"]);

    // A round taken back and another played: the log keeps its first two rows.
    fight.handle({{"op", "takeBack"}});
    // The new seed, sent as text, has the third round rolled from another dice sequence, so that
    // its row differs from the one already sent.
    fight.handle({{"op", "newDiceSequence"}, {"seed", "99"}});
    fight.handle({{"op", "playRound"}});
    const Json changed = fight.handle({{"op", "logRows"}});
    // Three rows were sent and the third was replaced, so the receiver keeps rows 0 and 1 and
    // appends the one row sent, index 2. Headings come only with a fresh request.
    EXPECT_EQ(changed["keep"], 2);
    EXPECT_FALSE(changed.contains("headings"));
    EXPECT_EQ(changed["rows"], Json::array({fight.handle({{"op", "log"}})["rows"][2]}));
    // The call before already brought the receiver up to date, so asking again without a change
    // sends no rows.
    EXPECT_EQ(fight.handle({{"op", "logRows"}})["rows"], Json::array());

    fight.handle({{"op", "newFight"}});
    // With keep at 0 and no rows the receiver empties its table. The whole object is compared, so
    // this also shows that no headings are sent, unlike for a fresh request.
    EXPECT_EQ(fight.handle({{"op", "logRows"}}), Json({{"keep", 0}, {"rows", Json::array()}}));
}

TEST(WebFight, TheRosterIsKeptAsTheWindowsRosterFile) {
    WebFight fight;
    // The values are only edited, not taken over: keeping a fighter works from the panel's
    // entries.
    fight.handle({{"op", "editPanel"}, {"fighter", 1}, {"panel", panel(kDefaults, 2, 3)}});
    const Json kept = fight.handle({{"op", "keepFighterNamed"}, {"fighter", 1}, {"name", "Alrik"}});
    ASSERT_EQ(kept["effects"].size(), 1u);
    EXPECT_EQ(kept["effects"][0]["kind"], "writeRoster");
    const Json text = kept["effects"][0]["text"];

    WebFight other;
    const Json loaded = other.handle({{"op", "rosterFileRead"}, {"text", text}});
    // Reading the roster produces no writeRoster effect, so loading does not write the same file
    // back.
    EXPECT_EQ(loaded["effects"], Json::array());
    EXPECT_EQ(loaded["view"]["roster"][0][0], "Alrik");
    const Json inserted =
        other.handle({{"op", "insertFighter"}, {"fighter", 2}, {"name", "Alrik"}});
    // Inserting also takes the values over: weapon 2 from the first desk gives its damage text
    // here without a takeOver request.
    EXPECT_EQ(inserted["view"]["damageTexts"][1], "1W6");
    EXPECT_TRUE(inserted["view"]["takenOver"][1]);

    // This is valid JSON but no complete roster, so it is the content that is refused and not the
    // syntax.
    const Json damaged = other.handle({{"op", "rosterFileRead"}, {"text", "{\"format\": 1}"}});
    EXPECT_EQ(damaged["effects"][0]["kind"], "rosterFileDamaged");
    EXPECT_EQ(damaged["view"]["roster"], loaded["view"]["roster"]); // left as it was
    EXPECT_EQ(damaged["view"]["rosterRevision"], loaded["view"]["rosterRevision"]);
}

TEST(WebFight, TheRosterListRenamesForgetsAndImportsWithTheWindowsQuestions) {
    WebFight fight;
    for (const char* name : {"Alrik", "Bruni"})
        fight.handle({{"op", "keepFighterNamed"}, {"fighter", 1}, {"name", name}});
    const auto names = [&] {
        Json shown = Json::array();
        // The answer is kept in a variable because the loop walks a reference into it; looping
        // directly over a part of the temporary answer would read freed memory.
        const Json answer = fight.handle({{"op", "view"}});
        for (const Json& row : answer["view"]["roster"])
            shown.push_back(row[0]);
        return shown;
    };
    // Reduces an answer to the kinds of its effects in order, so that comparing with a list also
    // proves that no other effect came along.
    const auto kinds = [](const Json& answer) {
        Json shown = Json::array();
        for (const Json& effect : answer["effects"])
            shown.push_back(effect["kind"]);
        return shown;
    };

    // A name that another fighter has is refused, and the name is asked again as typed.
    const Json taken =
        fight.handle({{"op", "renameKeptFighter"}, {"from", "Alrik"}, {"to", " Bruni "}});
    // The message names the fighter without the surrounding spaces, and the comparison with the
    // list ignores them too; the question that follows gives the entry back with its spaces.
    EXPECT_EQ(taken["effects"][0]["text"], "„Bruni“ heißt schon ein anderer Kämpfer.");
    EXPECT_EQ(taken["effects"][1], Json({{"kind", "askNewName"},
                                         {"from", "Alrik"},
                                         {"title", "„Alrik“ umbenennen"},
                                         {"initial", " Bruni "}}));
    EXPECT_EQ(kinds(fight.handle({{"op", "renameKeptFighter"}, {"from", "Alrik"}, {"to", "Cato"}})),
              Json({"writeRoster"}));
    EXPECT_EQ(names(), Json({"Bruni", "Cato"}));

    // Deleting asks first; only "Ja" deletes.
    const Json asked = fight.handle({{"op", "requestForgetFighter"}, {"name", "Cato"}});
    EXPECT_EQ(asked["effects"][0]["text"], "„Cato“ aus der Kämpferliste löschen?");
    EXPECT_EQ(asked["effects"][0]["buttons"], "yesNo");
    // A null answer is neither yes nor no and must count as a refusal, so Cato stays in the list.
    fight.handle({{"op", "answer"}, {"question", "forgetKeptFighter"}, {"yes", nullptr}});
    EXPECT_EQ(names(), Json({"Bruni", "Cato"}));
    fight.handle({{"op", "requestForgetFighter"}, {"name", "Cato"}});
    EXPECT_EQ(
        kinds(fight.handle({{"op", "answer"}, {"question", "forgetKeptFighter"}, {"yes", true}})),
        Json({"writeRoster"}));
    EXPECT_EQ(names(), Json({"Bruni"}));

    // An import joins the list and asks before it replaces a fighter of the same name; a
    // damaged one changes nothing.
    WebFight other;
    Json file;
    // Each keep returns the text of the whole roster, so the last pass leaves a file with both
    // Bruni and Dora.
    for (const char* name : {"Bruni", "Dora"})
        file = other.handle(
            {{"op", "keepFighterNamed"}, {"fighter", 2}, {"name", name}})["effects"][0]["text"];
    const Json damaged =
        fight.handle({{"op", "importRoster"}, {"name", "liste.json"}, {"text", "[]"}});
    EXPECT_EQ(kinds(damaged), Json({"box"}));
    EXPECT_EQ(names(), Json({"Bruni"}));
    const Json importAsked =
        fight.handle({{"op", "importRoster"}, {"name", "liste.json"}, {"text", file}});
    EXPECT_EQ(importAsked["effects"][0]["question"], "replaceImportedFighter");
    EXPECT_EQ(importAsked["effects"][0]["text"],
              "„Bruni“ ist schon in der Kämpferliste. Durch den Kämpfer aus der Datei ersetzen?");
    // While the question is open nothing has been imported, not even Dora, whose name is free.
    EXPECT_EQ(names(), Json({"Bruni"}));
    // "No" refuses only the one replacement: Bruni stays as kept here, Dora joins, and the roster
    // is written once, after the answer.
    EXPECT_EQ(kinds(fight.handle(
                  {{"op", "answer"}, {"question", "replaceImportedFighter"}, {"yes", false}})),
              Json({"writeRoster"}));
    EXPECT_EQ(names(), Json({"Bruni", "Dora"}));
}

TEST(WebFight, TheWeaponComparisonComposesTheWindowsRowsBestFirst) {
    WebFight fight;
    takeOver(fight, 2, panel(kDefaults, 0));
    // Fighter 1 has no weapon: the comparison tries the weapons for him, so none need be chosen.
    takeOver(fight, 1, panel({"15", "15", "10", "10", "40", "70", "70"}, nullptr));
    const Json asked = fight.handle({{"op", "comparisonFight"}, {"fighter", 1}});
    // The comparison is a free function fed only with the desk's answer, so it needs no access to
    // the desk itself.
    const Json comparison = webComparison({{"fighter", 1}, {"fight", asked}});
    const Json& rows = comparison["rows"];
    // Makes sure that the loops below have rows to check; on an empty list they would pass without
    // testing anything.
    ASSERT_GT(rows.size(), 5u);
    EXPECT_FALSE(comparison.contains("reason"));
    // Starts at 1 because each row is compared with the one before it. Equal shares are allowed to
    // stand side by side.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1]["share"].get<double>(), rows[i]["share"].get<double>());
    for (const Json& row : rows) {
        EXPECT_EQ(row["cells"].size(), 6u);
        EXPECT_EQ(row["bar"], row["cells"][2]);
        EXPECT_TRUE(row["bar"].get<std::string>().ends_with(" %")) << row;
        EXPECT_TRUE(
            row["barDescription"].get<std::string>().starts_with("Balken: Kämpfer 1 gewinnt mit "));
    }
    // Stärke 40 is too little for the heavy weapons: they stand refused, with the reason.
    ASSERT_FALSE(comparison["refused"].empty());
    EXPECT_NE(comparison["refused"][0][1].get<std::string>().find("Stärke"), std::string::npos);

    // Beyond the exact odds' LP there are no rows, and the comparison says why.
    takeOver(fight, 2, panel({"5000", "15", "10", "10", "70", "70", "70"}, 0));
    // 5000 LP lies above the limit of 1.000 named in the reason. The rows are still there as an
    // empty list, so a reader can loop over them without checking first.
    const Json far = webComparison(
        {{"fighter", 1}, {"fight", fight.handle({{"op", "comparisonFight"}, {"fighter", 1}})}});
    EXPECT_EQ(far["reason"],
              "Kein Vergleich: Er wird nur für LP von -1.000.000 bis 1.000 berechnet.");
    EXPECT_TRUE(far["rows"].empty());
    // Why the desk gives no fight at all is passed on.
    WebFight fresh;
    // Only the first ten characters are compared, "Bitte erst", which leaves the rest of the
    // desk's wording free.
    EXPECT_EQ(webComparison({{"fighter", 1},
                             {"fight", fresh.handle({{"op", "comparisonFight"}, {"fighter", 1}})}})
                  .at("reason")
                  .get<std::string>()
                  .substr(0, 10),
              "Bitte erst");
}

TEST(WebFight, TheForecastRequestAnswersLinesOrWhyThereAreNone) {
    WebFight fight;
    takeOver(fight, 1, panel(kDefaults, 2));
    // The input can be fetched with only one fighter taken over; it is the forecast request that
    // then answers with a message instead of lines.
    Json input = fight.handle({{"op", "forecastInput"}});
    EXPECT_EQ(fight.handle({{"op", "forecast"}, {"input", input}})["message"],
              "Noch keine Prognose: Bitte erst für beide Kämpfer „Werte übernehmen“ klicken.");

    takeOver(fight, 2, panel(kDefaults, nullptr));
    input = fight.handle({{"op", "forecastInput"}});
    EXPECT_EQ(input["selectedWeapons"], Json({2, nullptr}));
    const Json forecast = fight.handle({{"op", "forecast"}, {"input", input}});
    // Fighter 2 was taken over without a weapon and deals no damage, so he is certain to lose. A
    // missing weapon is a note beside the forecast, not a reason to refuse it.
    EXPECT_EQ(forecast["lines"][1], "Kämpfer 2 verliert: 100,0 %");
    EXPECT_EQ(forecast["notes"],
              Json::array({"Kämpfer 2 richtet keinen Schaden an: keine Waffe gewählt"}));
}

// The viewer's frame: the worker's forecast goes back into it unchanged; until it comes the
// frame says it is being computed, and why there is none when there can be none.
TEST(WebFight, TheViewersFrameCarriesTheWorkersForecastAndCountsItsFrames) {
    WebFight fight;
    // The frame arrives as a string that holds JSON and is parsed a second time here. A null
    // answer stands for a forecast that has not come yet; at() throws if the request was answered
    // with an error instead.
    const auto frame = [&](bool values, bool forecast, const Json& answer = nullptr) {
        const Json request{{"op", "tableFrame"},
                           {"options", {{"opponentValues", values}, {"forecast", forecast}}},
                           {"forecast", answer}};
        return Json::parse(fight.handle(request).at("frame").get<std::string>());
    };
    takeOver(fight, 1, panel(kDefaults, 2));
    EXPECT_EQ(frame(false, true)["prognose"]["meldung"],
              "Noch keine Prognose: Bitte erst für beide Kämpfer „Werte übernehmen“ klicken.");
    takeOver(fight, 2, panel(kDefaults, 0));
    fight.handle({{"op", "playRound"}});
    EXPECT_EQ(frame(false, true)["prognose"]["meldung"], "wird berechnet …");
    // When the forecast failed, its message takes the place of the waiting text.
    EXPECT_EQ(frame(false, true, {{"message", "zu wenig Speicher"}})["prognose"]["meldung"],
              "zu wenig Speicher");

    const Json answer =
        fight.handle({{"op", "forecast"}, {"input", fight.handle({{"op", "forecastInput"}})}});
    const Json shown = frame(false, true, answer);
    EXPECT_EQ(shown["prognose"]["zeilen"], answer["lines"]);
    EXPECT_EQ(shown["prognose"]["hinweise"], answer["notes"]);
    EXPECT_EQ(shown["prognose"]["beschreibung"], answer["chartDescription"]);
    // The sizes must match before the last bars are compared, or the two would not describe the
    // same bar.
    ASSERT_EQ(shown["prognose"]["balken"].size(), answer["bars"].size());
    EXPECT_EQ(shown["prognose"]["balken"].back()["anteil"], answer["bars"].back()["share"]);
    EXPECT_EQ(shown["kaempfer"], 0);
    EXPECT_EQ(shown["rundenzeile"], fight.handle({{"op", "view"}})["view"]["roundLine"]);

    // The options decide what is in it; each frame is newer than the one before.
    const Json hidden = frame(false, false);
    EXPECT_FALSE(hidden.contains("prognose"));
    EXPECT_FALSE(hidden["kaempferInfo"][0].contains("schaden"));
    EXPECT_EQ(frame(true, false)["kaempferInfo"][0]["schaden"], "1W6");
    // The same options are asked for again, so the count rises with every request and not only
    // when the content changes.
    EXPECT_GT(frame(false, false)["stand"], hidden["stand"]);

    const Json view = fight.handle({{"op", "view"}});
    EXPECT_TRUE(fight.handle({{"op", "tableFrame"}}).contains("error"));
    // Both options must be given: here opponentValues is missing, and no default is assumed for
    // it.
    EXPECT_TRUE(
        fight.handle({{"op", "tableFrame"}, {"options", {{"forecast", true}}}}).contains("error"));
    EXPECT_EQ(fight.handle({{"op", "view"}}), view);
}

TEST(WebFight, AnUnknownRequestIsAnErrorAndChangesNothing) {
    WebFight fight;
    // The view taken here is compared as a whole at the end, so a trace left by any of the three
    // refused requests would show.
    const Json before = fight.handle({{"op", "view"}});
    EXPECT_TRUE(fight.handle({{"op", "fly"}}).contains("error"));
    EXPECT_TRUE(fight.handle({{"op", "takeOver"}, {"fighter", 3}}).contains("error"));
    EXPECT_TRUE(
        fight.handle({{"op", "answer"}, {"question", "x"}, {"yes", true}}).contains("error"));
    EXPECT_EQ(fight.handle({{"op", "view"}}), before);
}

} // namespace
} // namespace kampf
