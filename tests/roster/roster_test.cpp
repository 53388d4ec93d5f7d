/*
 * Pins down how kept fighters are held, written to text, read back and shown as table rows. Names
 * pass through cleanFighterName, a Roster holds fighters by unique name in the order they were
 * added, writeRoster and readRoster carry it to JSON and back, and rosterRow turns one fighter
 * into seven cells. Two fixtures feed most tests: fighter() leaves all but name and number texts
 * at their defaults, lancer() fills every field. Expected refusals are matched by a fragment of
 * the German message, so rewording a message can break a test here.
 */
#include "roster/roster.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace kampf {
namespace {

KeptFighter fighter(const std::string& name) {
    KeptFighter kept;
    kept.name = name;
    // Seven texts in the order of the file's fields, from "lp" first to "gw" last; the first four
    // are also the ones rosterRow shows.
    kept.numberTexts = {"15", "15", "10", "10", "70", "70", "70"};
    return kept;
}

// A fighter with everything set: odd texts, both armour lists, the Lanze in its second mode.
KeptFighter lancer() {
    KeptFighter kept = fighter("Jörg der Ältere");
    // Number texts are kept exactly as typed, so a roster must carry blanks, letters, control
    // characters and oversized numbers through unchanged, though a name may hold no control
    // character.
    kept.numberTexts = {"40", " -5", "", "äöüß", "1\x01", "\t1", "99999999999999"};
    kept.weaponIndex = 12; // Lanze (1W6/2W6+2/3W6+3)
    kept.armourClassIndex = 6;
    // Index 0 is a real choice here, not "none": it must be written as 0 and must win over the
    // armour class.
    kept.protectionIndex = 0;
    kept.alternative = true;
    // Modes count from 0 in memory and from 1 in the file, so this 1 is written as "angriffsart":
    // 2 and means the code 2W6+2.
    kept.attackMode = 1;
    return kept;
}

// Unwraps a roster that is expected to be readable. On an error the message is recorded as a
// failure and an empty roster returned, so the calling test runs on instead of throwing on the
// wrong variant alternative.
Roster read(const std::string& text) {
    auto result = readRoster(text);
    if (auto* error = std::get_if<RosterError>(&result))
        ADD_FAILURE() << error->message;
    return std::holds_alternative<Roster>(result) ? std::get<Roster>(result) : Roster{};
}

TEST(FighterName, IsTrimmedAndHoldsOneToSixtyCharactersWithoutControls) {
    struct Case {
        std::string typed;
        std::string clean; // empty: refused
        std::string why;
    };
    // Each "ä" takes two bytes in UTF-8, so this is 60 characters in 120 bytes; a limit counted in
    // bytes would wrongly refuse it.
    const std::string sixty = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "ä";
        return s;
    }();
    // Here each letter is "a" plus a combining mark: 120 code points that compose to 60. The name
    // fits only if composing comes before counting.
    std::string decomposedSixty;
    for (int i = 0; i < 60; ++i)
        decomposedSixty += "a\xCC\x88";
    // Blanks, tabs and line feeds at the ends are trimmed before the checks, so " \t\n " is
    // refused as empty, while a tab between letters is refused as a control character.
    const std::vector<Case> cases{
        {"  Alrik  ", "Alrik", ""},
        {"\xC2\xA0J\xC3\xB6rg\xE3\x80\x80", "Jörg", ""},          // no-break and ideographic space
        {"Ork 2 \xF0\x9F\x97\xA1", "Ork 2 \xF0\x9F\x97\xA1", ""}, // a dagger counts as one
        {"Anna & Bert", "Anna & Bert", ""},
        {sixty, sixty, ""},
        {" " + sixty + " ", sixty, ""},
        {sixty + "x", "", "61 Zeichen"},
        {"", "", "leer"},
        {" \t\n ", "", "leer"},
        {"A\tB", "", "Steuerzeichen"},
        {"Alrik\x7f", "", "Steuerzeichen"},
        {"Alrik\xC2\x85x", "", "Steuerzeichen"},   // U+0085 inside the name
        {"\xC3", "", "UTF-8"},                     // cut off
        {"\xC0\x80", "", "UTF-8"},                 // overlong
        {"\xED\xA0\x80", "", "UTF-8"},             // a surrogate
        {" Mu\xCC\x88ller ", "M\xC3\xBCller", ""}, // kept composed
        {decomposedSixty, sixty, ""},              // counted as composed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto result = cleanFighterName(c.typed);
        if (c.clean.empty()) {
            // ASSERT rather than EXPECT, because std::get on the other alternative would throw.
            ASSERT_TRUE(std::holds_alternative<RosterError>(result));
            EXPECT_NE(std::get<RosterError>(result).message.find(c.why), std::string::npos)
                << std::get<RosterError>(result).message;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(result));
            EXPECT_EQ(std::get<std::string>(result), c.clean);
        }
    }
}

TEST(Roster, KeepsReplacesInPlaceRenamesAndDeletes) {
    Roster roster;
    // keep answers whether it replaced a fighter of the same name: false means added, not failed.
    EXPECT_FALSE(roster.keep(fighter("Alrik")));
    EXPECT_FALSE(roster.keep(fighter("Bert")));
    EXPECT_FALSE(roster.keep(lancer()));
    ASSERT_EQ(roster.size(), 3U);

    KeptFighter stronger = fighter("Alrik");
    stronger.numberTexts[4] = "90";
    EXPECT_TRUE(roster.keep(stronger));
    ASSERT_EQ(roster.size(), 3U);
    EXPECT_EQ(roster.fighters()[0], stronger); // replaced where it stood

    // rename answers false when the new name belongs to another fighter or the old one is unknown;
    // the roster then stays as it was.
    EXPECT_FALSE(roster.rename("Bert", "Alrik")) << "a name that is taken";
    EXPECT_FALSE(roster.rename("Niemand", "Carla"));
    EXPECT_TRUE(roster.rename("Bert", "Carla"));
    EXPECT_EQ(roster.find("Bert"), nullptr);
    ASSERT_NE(roster.find("Carla"), nullptr);
    EXPECT_EQ(roster.find("Carla")->numberTexts, fighter("Bert").numberTexts);
    EXPECT_TRUE(roster.rename("Carla", "Carla")) << "renaming to the same name changes nothing";

    EXPECT_TRUE(roster.remove("Alrik"));
    EXPECT_FALSE(roster.remove("Alrik"));
    ASSERT_EQ(roster.size(), 2U);
    // With Alrik gone the others move up in their old order, and Carla still has Bert's place
    // ahead of the lancer.
    EXPECT_EQ(roster.fighters()[0].name, "Carla");
    EXPECT_EQ(roster.fighters()[1], lancer());
}

// A fighter or name that could not be read back from a file throws, since keep's false already
// means "added" and rename's false "taken or unknown".
TEST(Roster, RefusesWhatNoRosterFileCouldHold) {
    Roster roster;
    EXPECT_THROW(roster.keep(fighter(" Alrik")), std::invalid_argument);
    EXPECT_THROW(roster.keep(fighter("")), std::invalid_argument);
    KeptFighter noModes = fighter("Dolchträger");
    noModes.weaponIndex = 0; // Dolch: one damage code, so no mode
    noModes.attackMode = 0;
    EXPECT_THROW(roster.keep(noModes), std::invalid_argument);
    KeptFighter fourthMode = lancer();
    // The Lanze has three damage codes, so its modes are 0 to 2 and 3 is the first one beyond
    // them.
    fourthMode.attackMode = 3;
    EXPECT_THROW(roster.keep(fourthMode), std::invalid_argument);
    KeptFighter noWeapon = fighter("Niemand");
    noWeapon.weaponIndex = 59;
    EXPECT_THROW(roster.keep(noWeapon), std::invalid_argument);
    roster.keep(fighter("Alrik"));
    EXPECT_THROW(roster.rename("Alrik", "Alrik\n"), std::invalid_argument);
    // The five refused fighters left nothing behind, and the failed rename neither added nor
    // removed one.
    EXPECT_TRUE(roster.empty() == false && roster.size() == 1U);
}

TEST(RosterFile, ARosterWrittenAndReadBackIsTheSameRosterAndTheSameText) {
    Roster roster;
    roster.keep(lancer());
    roster.keep(fighter("Alrik"));
    KeptFighter glefe = fighter("Zora");
    glefe.weaponIndex = 20; // Glefe, no mode chosen yet
    roster.keep(glefe);
    const std::string text = writeRoster(roster);
    const Roster back = read(text);
    // Equal rosters show that no field is lost on the way; equal texts show that writing is
    // repeatable, so saving an unchanged roster gives the same bytes.
    EXPECT_EQ(back, roster);
    EXPECT_EQ(writeRoster(back), text);
    EXPECT_EQ(text.back(), '\n');
    for (const char* part :
         {"\"format\": \"Kampfgenerator-Kämpferliste\"", "\"version\": 1",
          "\"name\": \"Jörg der Ältere\"", "\"waffe\": \"Lanze (1W6/2W6+2/3W6+3)\"",
          "\"angriffsart\": 2", "\"ruestungsschutz\": 0", "\"altenativ\": true",
          "\"angriffsart\": null", "\"lp\": \"40\""}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    // A failed read would also give an empty roster, but read() records a failure of its own, so
    // this cannot pass by accident.
    EXPECT_EQ(read(writeRoster(Roster{})), Roster{});
}

TEST(RosterFile, ADamagedOrForeignFileIsRefusedWithTheReason) {
    Roster roster;
    roster.keep(lancer());
    roster.keep(fighter("Alrik"));
    const std::string good = writeRoster(roster);
    // Changes the first match only, which for fields both fighters have is the lancer's, as it is
    // written first. The EXPECT keeps a case from testing the undamaged text when its search
    // string no longer occurs.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string why;
    };
    // Places in messages count from 0, so kaempfer[1] is Alrik. A name that occurs twice is an
    // error in a file, while Roster::keep would replace the first. The version must be written as
    // an integer, so 1.0 is refused, and a number too big for 64 bits must still give the range
    // message. The 32768 digits are one more than a field may hold.
    const std::vector<Case> cases{
        {good.substr(0, good.size() / 2), "kein gültiges JSON"},
        {"[]", "kein JSON-Objekt"},
        {replaced("Kampfgenerator-Kämpferliste", "Kampfgenerator-Kampf"), "„format“"},
        {replaced("\"version\": 1", "\"version\": 2"), "Formatversion 2"},
        {replaced("\"version\": 1", "\"version\": 1.0"), "„version“"},
        {replaced("\"kaempfer\": [", "\"kaempfer\": {\"x\": ["), "kein gültiges JSON"},
        {replaced("\"name\": \"Alrik\"", "\"name\": \"Jörg der Ältere\""),
         "„kaempfer[1].name“ nennt „Jörg der Ältere“"},
        {replaced("\"name\": \"Alrik\"", "\"name\": \" Alrik\""), "„kaempfer[1].name“"},
        // A name written by hand with combining marks is the same name.
        {replaced("\"name\": \"Alrik\"", "\"name\": \"Jo\\u0308rg der A\\u0308ltere\""),
         "„kaempfer[1].name“ nennt „Jörg der Ältere“"},
        {replaced("\"name\": \"Alrik\"", "\"name\": \"\""), "leer"},
        {replaced("\"name\": \"Alrik\"", "\"name\": \"Al\\u0007rik\""), "Steuerzeichen"},
        {replaced("\"name\": \"Alrik\"", "\"name\": 7"), "muss ein Text sein"},
        {replaced("Lanze (1W6/2W6+2/3W6+3)", "Lanze"), "keine Waffe der Waffenliste"},
        {replaced("\"angriffsart\": 2", "\"angriffsart\": 4"), "„kaempfer[0].angriffsart“"},
        {replaced("\"angriffsart\": 2", "\"angriffsart\": 0"), "von 1 bis 3"},
        {replaced("\"ruestklasse\": 6", "\"ruestklasse\": 7"), "„kaempfer[0].ruestklasse“"},
        {replaced("\"ruestklasse\": 6", "\"ruestklasse\": -1"), "von 0 bis 6"},
        {replaced("\"ruestklasse\": 6", "\"ruestklasse\": 99999999999999999999"), "von 0 bis 6"},
        {replaced("\"altenativ\": true", "\"altenativ\": 1"), "true oder false"},
        {replaced("\"lp\": \"40\"", "\"lp\": 40"), "„kaempfer[0].felder.lp“"},
        {replaced("\"lp\": \"40\"", "\"lp\": \"" + std::string(32768, '1') + "\""), "32767"},
        {replaced("\"gw\": \"99999999999999\"", "\"gw\": \"1\", \"mut\": \"3\""),
         "„kaempfer[0].felder.mut“ kennt dieses Programm nicht"},
        {replaced("\"altenativ\": true,", ""), "„kaempfer[0].altenativ“ fehlt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto result = readRoster(c.text);
        ASSERT_TRUE(std::holds_alternative<RosterError>(result));
        EXPECT_NE(std::get<RosterError>(result).message.find(c.why), std::string::npos)
            << std::get<RosterError>(result).message;
    }
    // A mode on a weapon with one damage code.
    Roster dagger;
    // keep() throws for a mode on this weapon, so a valid file is written first and its text
    // altered afterwards.
    KeptFighter withDagger = fighter("Alrik");
    withDagger.weaponIndex = 0;
    dagger.keep(withDagger);
    std::string text = writeRoster(dagger);
    // 19 is the length of the searched text "angriffsart": null with its quotes.
    text.replace(text.find("\"angriffsart\": null"), 19, "\"angriffsart\": 1");
    const auto result = readRoster(text);
    ASSERT_TRUE(std::holds_alternative<RosterError>(result));
    EXPECT_NE(std::get<RosterError>(result).message.find("nur eine Angriffsart"),
              std::string::npos);
}

TEST(RosterTable, ShowsTheMainValuesAsTheTakeOverWouldUseThem) {
    using Row = std::array<std::string, 7>;
    // The number texts appear as typed, even " -5" with its blank. The weapon cell adds the chosen
    // mode's name and damage code after a colon.
    EXPECT_EQ(rosterRow(lancer()), (Row{"Jörg der Ältere", "40", " -5", "", "äöüß",
                                        "0", // the protection list overrides the armour class
                                        "Lanze (1W6/2W6+2/3W6+3): Sturmangriff (2W6+2)"}));
    KeptFighter plain = fighter("Alrik");
    // With no armour and no weapon chosen, both cells stay empty rather than showing a 0 or a
    // placeholder.
    EXPECT_EQ(rosterRow(plain), (Row{"Alrik", "15", "15", "10", "10", "", ""}));
    plain.armourClassIndex = 3;
    plain.weaponIndex = 20; // Glefe without a chosen mode
    // Without a chosen mode the weapon stands alone, with no colon after it.
    EXPECT_EQ(rosterRow(plain),
              (Row{"Alrik", "15", "15", "10", "10", "3", "Glefe (1W6/1W6+2/1W6+2)"}));
}

} // namespace
} // namespace kampf
