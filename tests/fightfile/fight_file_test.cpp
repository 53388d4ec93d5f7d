/*
 * Checks that a fight written as text reads back unchanged, and that damaged or contradictory
 * texts are refused with a message naming the field or round. midFight() plays its rounds through
 * the engine, so history, session and generator state agree, and many refusal cases edit one spot
 * in the text written from it. The search strings and the paths in the messages therefore depend
 * on both that fight and the exact layout writeFightFile() produces. Recording has a fixed order:
 * session and generator state before the round, the play, the session after it, record(), and then
 * a take-over, which the file must show as a separate state.
 */
#include "fightfile/fight_file.h"

#include "engine/dice.h"
#include "engine/round.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace kampf {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A fight in the middle: odd texts in the fields, chosen lists and modes, a generated round
// and a table round with a take-over between them and after them, and the extremes of every
// number type.
SavedFight midFight() {
    SavedFight fight;
    // The number fields are kept as typed, not as numbers: a leading space, an empty text,
    // umlauts, control characters and a number beyond 32 bits must come back character for
    // character.
    fight.panels[0].numberTexts = {"18", " -5", "", "äöüß", "1\x01", "\t1", "99999999999999"};
    fight.panels[0].weaponIndex = 12; // Lanze
    fight.panels[0].armourClassIndex = 6;
    fight.panels[0].alternative = true;
    fight.panels[0].protectionIndex = 10;
    fight.panels[0].damageText = "3W6+3";
    // Choices count from 0 here but from 1 in the file, so this 2 is written as "Lanze": 3, the
    // text that the tests of the mode range search for.
    fight.panels[0].modeChoices[1] = 2; // the Lanze's third mode
    fight.panels[1].numberTexts = {"15", "15", "10", "10", "70", "70", "70"};
    fight.panels[1].weaponIndex = 58;
    fight.panels[1].damageText = "2x(2W6-3)";
    fight.panels[1].modeChoices[6] = 2; // the Glefe's "Sturmmangriff stechend"
    fight.roundLineBeforeFight = "Es ist die -2147483648 Runde des Kampfes";

    // Starting from the largest 64-bit state puts that extreme into the first round's record; a
    // generator state that does not fit 64 bits is refused further down.
    Dice dice(std::numeric_limits<std::uint64_t>::max());
    CombatSession session;
    session.fighter1 = {kMin, kMax, 18, 10, 0, 0, 70, 70, 70, 1, 0, 0, 0};
    session.fighter2 = {15, 15, 17, 3, 0, 0, 70, 70, 70, 0, 0, 0, 0};
    // The faces must match the codes in number and order: 3W6+3 takes three W6, 2x(2W6-3) takes
    // two times two, and four W20 follow, so 3 + 4 + 4 = 11 texts.
    const auto table = readTableFaces("3W6+3", "2x(2W6-3)",
                                      {"6", "1", "3", "2", "6", "5", "4", "20", "1", "12", "9"});
    for (int round = 0; round < 2; ++round) {
        // Session and generator state are copied before the play, because playing changes the
        // session and a generated round also moves the generator on. Reading replays the round
        // from this starting point.
        PlayedRound played{session, dice.state(), {}, {}, {}};
        if (round == 0) {
            played.draw = playGeneratedRound(session, dice, "3W6+3", "2x(2W6-3)");
        } else {
            // std::get throws if readTableFaces() returned something other than a draw, so a wrong
            // face list above stops the test here instead of recording an empty round.
            played.draw = std::get<RoundDraw>(table);
            playTableRound(session, played.draw);
        }
        // Must come before the take-over below. The gap between this session and the next round's
        // starting session is what makes the writer put a state between the two rounds.
        played.after = session;
        fight.history.record(played);
        session.fighter2.lp = 15; // a take-over between the rounds
    }
    // Taken after the loop, so it includes the take-over that follows the second round and differs
    // from the last round's `after`.
    fight.session = session;
    fight.diceState = dice.state();
    return fight;
}

// Reports a refusal as a non-fatal failure with the reader's message and returns an empty fight,
// so the caller can go on to its own comparison without std::get throwing.
SavedFight read(const std::string& text) {
    auto result = readFightFile(text);
    if (auto* error = std::get_if<FightFileError>(&result))
        ADD_FAILURE() << error->message;
    return std::holds_alternative<SavedFight>(result) ? std::get<SavedFight>(result) : SavedFight{};
}

TEST(FightFile, AFightWrittenAndReadBackIsTheSameFightAndTheSameText) {
    const SavedFight fight = midFight();
    const std::string text = writeFightFile(fight);
    const SavedFight back = read(text);
    EXPECT_EQ(back, fight);
    // Writing the read fight again must give the same bytes, so opening and saving a file does not
    // alter it.
    EXPECT_EQ(writeFightFile(back), text);
    EXPECT_EQ(text.back(), '\n');
}

// With an empty history there is no round to replay, and the fight must still survive the round
// trip with just its panels, start state of the generator and round line.
TEST(FightFile, AFreshWindowWithNoRoundIsAFileToo) {
    SavedFight fresh;
    fresh.panels[0].numberTexts =
        fresh.panels[1].numberTexts = {"15", "15", "10", "10", "70", "70", "70"};
    fresh.diceState = Dice::kStartState;
    fresh.roundLineBeforeFight = std::string(kRoundLineAtStart);
    EXPECT_EQ(read(writeFightFile(fresh)), fresh);
}

TEST(FightFile, ThePersonReadableFormNamesWeaponsModesAndTheGenerator) {
    const std::string text = writeFightFile(midFight());
    // Each part may stand anywhere in the text, so this pins spelling and not position. Version 2
    // is expected because neither panel has a fighter name, and a weapon without a chosen mode is
    // written as null.
    for (const char* part :
         {"\"format\": \"Kampfgenerator-Kampf\"", "\"version\": 2",
          "\"waffe\": \"Lanze (1W6/2W6+2/3W6+3)\"", "\"Lanze\": 3", "\"Glefe\": 3",
          "\"Krummsäbel\": null", "\"zufall\": \"", "\"schadenscode\": \"2x(2W6-3)\"",
          "\"lp\": -2147483648", "\"ruestklasse\": 6", "\"ruestungsschutz\": null"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

// Replaces the first occurrence of `from` in the text of midFight() by `to`.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = writeFightFile(midFight());
    const std::size_t at = text.find(from);
    // A search text that is gone fails the running test by name, and the text is returned
    // unedited, since replace() at npos would throw. The cases are built before their loop, so
    // this message carries no case label.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Gives the first field `key` of midFight()'s text the value `value`, as written.
std::string withValue(const std::string& key, const std::string& value) {
    std::string text = writeFightFile(midFight());
    // The quotes, colon and space are part of the search, so a key is not found inside a longer
    // key or a value. The first match counts: "runde" gives the one under "kampf".
    const std::size_t at = text.find("\"" + key + "\": ");
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return text;
    // The 4 covers the two quotes, the colon and the space. For gw, `"gw": ` is 2 + 4 = 6
    // characters, and the value starts right after them.
    const std::size_t start = at + key.size() + 4;
    std::size_t end = start;
    if (text[start] == '{' || text[start] == '[') {
        // An object or a list: up to its closing bracket (midFight's texts hold no brackets).
        int depth = 0;
        // The test stands at the end because depth is 0 until the opening bracket has been
        // counted. For "{}" the depth goes to 1 and back to 0, leaving `end` one past the closing
        // bracket.
        do {
            depth += text[end] == '{' || text[end] == '[' ? 1 : 0;
            depth -= text[end] == '}' || text[end] == ']' ? 1 : 0;
            ++end;
        } while (depth > 0);
    } else {
        // A plain value runs to the end of its line, which relies on the writer giving each such
        // field its own line. The separating comma is left in place so that the edited text is
        // still valid JSON.
        end = text.find('\n', start);
        if (text[end - 1] == ',')
            --end;
    }
    return text.replace(start, end - start, value);
}

TEST(FightFile, ABadFileIsRefusedWithAMessageNamingTheFault) {
    struct Case {
        const char* what;
        std::string text;
        // A fragment of the expected message. It names the field by its full path, so a case also
        // proves that the fault was found in the right place.
        std::string message;
    };
    // Number cases sit one step past a limit where there is one: -2147483649 is one below the
    // 32-bit minimum, and 18446744073709551616 is one above the largest 64-bit value. The name
    // case puts a version 3 field into a file that says version 2, where it counts as unknown.
    const std::vector<Case> cases{
        {"not JSON", "Kampf vom Dienstag", "kein gültiges JSON (Fehler bei Byte 1)"},
        {"cut short", writeFightFile(midFight()).substr(0, 200), "kein gültiges JSON"},
        {"no object", "[1, 2]", "kein JSON-Objekt"},
        {"another format", edited("Kampfgenerator-Kampf", "Tabelle"), "„format“ muss"},
        {"a newer version", edited("\"version\": 2", "\"version\": 4"),
         "Formatversion 4; dieses Programm liest die Versionen 1 bis 3. Sie wurde mit einer "
         "neueren Ausgabe des Kampfgenerators gespeichert"},
        {"version 0", edited("\"version\": 2", "\"version\": 0"),
         "Formatversion 0; dieses Programm liest die Versionen 1 bis 3."},
        {"a name before version 3", edited("\"felder\": {", "\"name\": \"Alrik\", \"felder\": {"),
         "„kaempfer1.name“ kennt dieses Programm nicht"},
        {"a missing field", edited("\"zufall\"", "\"zufal\""), "Das Feld „zufall“ fehlt"},
        {"an unknown field", edited("\"felder\": {", "\"felder\": {\"x\": \"1\", "),
         "„kaempfer1.felder.x“ kennt dieses Programm nicht"},
        {"over the 32-bit range", edited("\"lp\": -2147483648", "\"lp\": -2147483649"),
         "„runden[0].stand.kaempfer1.lp“ liegt außerhalb von -2147483648 bis 2147483647"},
        {"beyond 64 bits", withValue("runde", "99999999999999999999999"),
         "„kampf.runde“ liegt außerhalb"},
        {"a fraction", edited("\"runde\": 2", "\"runde\": 2.5"),
         "„kampf.runde“ muss eine ganze Zahl"},
        {"a number as text", edited("\"runde\": 2", "\"runde\": \"2\""), "muss eine ganze Zahl"},
        {"no such weapon", edited("Lanze (1W6/2W6+2/3W6+3)", "Lanze"),
         "„kaempfer1.waffe“ nennt mit „Lanze“ keine Waffe"},
        {"no such code", edited("\"schadenscode\": \"3W6+3\"", "\"schadenscode\": \"3w6+3\""),
         "„kaempfer1.schadenscode“ muss 0 oder ein Schadenscode"},
        {"a mode out of range", edited("\"Lanze\": 3", "\"Lanze\": 4"),
         "„kaempfer1.angriffsarten.Lanze“ muss leer (null) oder eine Zahl von 1 bis 3"},
        {"mode zero", edited("\"Lanze\": 3", "\"Lanze\": 0"), "von 1 bis 3 sein, nicht 0"},
        {"armour out of range", edited("\"ruestklasse\": 6", "\"ruestklasse\": 7"), "0 bis 6"},
        {"a switch as number", edited("\"altenativ\": true", "\"altenativ\": 1"),
         "true oder false"},
        {"a generator as number", withValue("zufall", "1"), "„zufall“ muss ein Text sein"},
        {"a generator with a sign", withValue("zufall", "\"+1\""), "„zufall“ muss den Zustand"},
        {"rounds as object", withValue("runden", "{}"), "„runden“ muss eine Liste sein"},
        {"a panel as text", withValue("kaempfer2", "\"\""), "„kaempfer2“ muss ein Objekt sein"},
        {"a field as number", withValue("gw", "70"), "„kaempfer1.felder.gw“ muss ein Text sein"},
        {"a generator over 64 bits", withValue("zufall", "\"18446744073709551616\""),
         "„zufall“ muss den Zustand"},
        {"no such round line",
         edited("Es ist die -2147483648 Runde", "Es ist die -02147483648 Runde"),
         "„rundenzeileVorDemKampf“ ist keine Rundenzeile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = readFightFile(c.text);
        // ASSERT leaves the test at the first file that is wrongly accepted; going on would make
        // std::get throw on the other alternative.
        ASSERT_TRUE(std::holds_alternative<FightFileError>(result));
        EXPECT_NE(std::get<FightFileError>(result).message.find(c.message), std::string::npos)
            << std::get<FightFileError>(result).message;
    }
}

// The roster names make a file of version 3; a fight without them stays a file of version 2,
// which older programs read. A name is null or exactly as the roster keeps it.
TEST(FightFile, TheFightersNamesAreKeptInVersion3AndOnlyAsTheRosterKeepsThem) {
    SavedFight fight = midFight();
    // Without names the field is left out altogether. A null would already be an unknown field to
    // a reader of version 2.
    EXPECT_EQ(writeFightFile(fight).find("\"name\""), std::string::npos);
    fight.panels[1].fighterName = "Grimbold der Ältere";
    const std::string text = writeFightFile(fight);
    // One name is enough for version 3, and then the fighter without a name gets the field too, as
    // null.
    for (const char* part :
         {"\"version\": 3", "\"name\": null", "\"name\": \"Grimbold der Ältere\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    const SavedFight back = read(text);
    EXPECT_EQ(back, fight);
    EXPECT_EQ(writeFightFile(back), text);

    // Does for this version 3 text what edited() does for midFight()'s text, which has no names to
    // change.
    const auto named = [&text](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
    };
    const std::string longName(61, 'a');
    const std::vector<std::pair<std::string, std::string>> bad{
        {named("\"name\": null", "\"nam\": null"), "Das Feld „kaempfer1.name“ fehlt"},
        {named("\"name\": null", "\"name\": \"\""), "„kaempfer1.name“ muss leer (null) oder"},
        {named("\"name\": null", "\"name\": 7"), "„kaempfer1.name“ muss ein Text sein"},
        {named("\"Grimbold der Ältere\"", "\" Grimbold\""), "ohne Leerraum davor und danach"},
        {named("\"Grimbold der Ältere\"", "\"Grim\\u0007bold\""), "„kaempfer2.name“ muss"},
        {named("\"Grimbold der Ältere\"", "\"" + longName + "\""), "„kaempfer2.name“ muss"},
    };
    for (const auto& [file, message] : bad) {
        SCOPED_TRACE(message);
        const auto result = readFightFile(file);
        ASSERT_TRUE(std::holds_alternative<FightFileError>(result));
        EXPECT_NE(std::get<FightFileError>(result).message.find(message), std::string::npos)
            << std::get<FightFileError>(result).message;
    }
}

TEST(FightFile, AFieldLongerThanAnEditHoldsIsRefused) {
    // Umlauts are one unit each in the edit, though two bytes in the file.
    SavedFight fight = midFight();
    // 16383 digits and 16384 umlauts make 32767 units, which is accepted although they take 16383
    // + 2 * 16384 = 49151 bytes. A limit counted in bytes would fail here.
    fight.panels[1].numberTexts[6] = std::string(16383, '7');
    for (int i = 0; i < 16384; ++i)
        fight.panels[1].numberTexts[6] += "ä";
    EXPECT_EQ(read(writeFightFile(fight)), fight);

    // One umlaut more makes 32768 units, the first length refused. The writer does not stop it;
    // the refusal comes from reading.
    fight.panels[1].numberTexts[6] += "ä";
    const auto result = readFightFile(writeFightFile(fight));
    ASSERT_TRUE(std::holds_alternative<FightFileError>(result));
    EXPECT_NE(std::get<FightFileError>(result).message.find("„kaempfer2.felder.gw“ ist länger"),
              std::string::npos);
}

TEST(FightFile, EachRoundIsItsRollOnOneLineAndStatesOnlyWhereATakeOverChangedTheFight) {
    const std::string text = writeFightFile(midFight());
    // Fighter 1's three W6, fighter 2's four, then the four W20; the table round by its "T".
    EXPECT_NE(text.find("\n    \"T 6 1 3 | 2 6 5 4 | 20 1 12 9\",\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n    \"Z "), std::string::npos);
    // The state before the first round, one after each take-over, no round kept whole.
    std::size_t states = 0;
    // The search resumes one character after the last match; from the same place it would find
    // that match again without end.
    for (std::size_t at = text.find("\"stand\""); at != std::string::npos;
         at = text.find("\"stand\"", at + 1))
        ++states;
    // The list is state, Z round, state, T round, state, so the rounds sit at runden[1] and
    // runden[3]. The messages about rounds that do not replay use these indices.
    EXPECT_EQ(states, 3U);
    // This field belongs to rounds kept whole, which are needed where the rolls are not known.
    // Both rounds here have their rolls.
    EXPECT_EQ(text.find("\"vorher\""), std::string::npos);
}

// A long fight with a take-over now and then, played with both kinds of dice.
SavedFight longFight(int rounds) {
    SavedFight fight = midFight();
    // Keeps midFight()'s panels but drops its two rounds, so that the history holds exactly
    // `rounds` entries, starting from the session set up below.
    fight.history.clear();
    CombatSession session;
    session.fighter1 = {kMax, kMax, 18, 10, 0, 0, 70, 70, 70, 1, 0, 0, 0};
    session.fighter2 = {kMax, kMax, 17, 3, 0, 0, 70, 70, 70, 0, 0, 0, 0};
    Dice dice;
    for (int round = 0; round < rounds; ++round) {
        PlayedRound played{session, dice.state(), {}, {}, {}};
        if (round % 10 == 9) { // faces from the table, the generator left alone
            // The copies take the changes of a generated round, which is played just to get valid
            // faces. The draw is then marked as a table draw and played on the real session, so
            // the next generated round starts from the generator state that the spare dice started
            // from.
            CombatSession spareSession = session;
            Dice spareDice = dice;
            played.draw = playGeneratedRound(spareSession, spareDice, "2W6", "1W6+1");
            played.draw.source = RollSource::Table;
            playTableRound(session, played.draw);
        } else {
            played.draw = playGeneratedRound(session, dice, "2W6", "1W6+1");
        }
        played.after = session;
        fight.history.record(played);
        // Runs after rounds 1000, 2000 and so on. It follows record(), so the round keeps the
        // session it really ended with and the change shows up as a take-over.
        if (round % 1000 == 999)
            session.fighter1.attackValue = 17; // a take-over
    }
    fight.session = session;
    fight.diceState = dice.state();
    return fight;
}

TEST(FightFile, ALongFightKeepsUnder64BytesARoundAndReadsBackExactly) {
    const SavedFight fight = longFight(5000);
    const std::string text = writeFightFile(fight);
    // The bound is 320000 bytes for the whole file. Panels, the fight and the states after
    // take-overs have to fit in it as well as the 5000 rounds.
    EXPECT_LE(text.size(), 5000U * 64U);
    EXPECT_EQ(read(text), fight);
}

TEST(FightFile, AVersion1FileStillOpensAndIsWrittenAsVersion2) {
    // Binary mode keeps line ends as they are in the file, without translation on Windows.
    std::ifstream in(VERSION1_FILE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Also stops the test if the file could not be opened, because the text is then empty.
    ASSERT_NE(text.str().find("\"version\": 1"), std::string::npos);
    const SavedFight old = read(text.str());
    // An ASSERT, since back() and front() below are undefined on an empty history.
    ASSERT_EQ(old.history.rounds().size(), 4U);
    EXPECT_EQ(old.history.rounds().back().after, old.session);
    EXPECT_FALSE(old.history.rounds().front().draw.known());

    // Its rounds are kept whole, since their rolls are not known; rounds played on are short.
    SavedFight goneOn = old;
    CombatSession session = old.session;
    // Continues the generator from the saved state, so the new round can be checked against it
    // when the file is replayed.
    Dice dice(old.diceState);
    PlayedRound played{session, dice.state(), {}, {}, {}};
    played.draw =
        playGeneratedRound(session, dice, old.panels[0].damageText, old.panels[1].damageText);
    played.after = session;
    goneOn.history.record(played);
    goneOn.session = session;
    goneOn.diceState = dice.state();
    // Old and new forms share one list: the four rounds without rolls stay whole under "vorher",
    // the new one is a line of rolls, and the file is version 2.
    const std::string written = writeFightFile(goneOn);
    EXPECT_NE(written.find("\"version\": 2"), std::string::npos);
    EXPECT_NE(written.find("\"vorher\""), std::string::npos);
    EXPECT_EQ(read(written), goneOn);
}

// A version 1 file is written back with the fight after its last round as a state, and a
// state never counts rounds: a fight that counts other rounds than its last round must be
// refused, or saving it gives a file that does not read. A take-over after the last round is
// fine.
TEST(FightFile, AVersion1FileIsReadOnlyWhereItsFightCanBeWrittenBack) {
    std::ifstream in(VERSION1_FILE, std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = file.str();
        const std::size_t at = text.find(from); // the first is the fight's own under "kampf"
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Lowering LP from 33 to 30 under "kampf" makes the fight differ from the end of its last
    // round, as a take-over would, so the file must still be accepted.
    for (const std::string& text : {file.str(), changed("\"lp\": 33", "\"lp\": 30")}) {
        const SavedFight old = read(text);
        const std::string written = writeFightFile(old);
        EXPECT_EQ(read(written), old);
        EXPECT_EQ(writeFightFile(read(written)), written);
    }
    // The file has four rounds, so 5 is one too many, 3 one too few, and the last value is the
    // 32-bit minimum. The message is compared in full, with runden[3] being the fourth round.
    for (const char* roundCount : {"\"runde\": 5", "\"runde\": 3", "\"runde\": -2147483648"}) {
        SCOPED_TRACE(roundCount);
        const auto result = readFightFile(changed("\"runde\": 4", roundCount));
        ASSERT_TRUE(std::holds_alternative<FightFileError>(result));
        EXPECT_EQ(std::get<FightFileError>(result).message,
                  "Das Feld „kampf.runde“ muss die Zahl der Runden sein, die "
                  "„runden[3].nachher.runde“ nennt, 4.");
    }
}

TEST(FightFile, ARoundThatDoesNotReplayIsRefusedNamingTheRound) {
    const std::string text = writeFightFile(midFight());
    // The match starts at the line break: after it come four spaces and the quote, so Z stands at
    // +6. Searching from +7 skips the opening quote and finds the closing one, and generatedLine
    // holds the rolls without quotes.
    const std::size_t generated = text.find("\n    \"Z ");
    const std::size_t lineEnd = text.find('"', generated + 7);
    const std::string generatedLine = text.substr(generated + 6, lineEnd - generated - 6);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
    };
    // The state kept after the generated round, twice, the copy with `from` changed to `to`.
    const auto doubledState = [&](const std::string& from, const std::string& to) {
        // The first object after the generated round is the state of the take-over. The 7 is the
        // length of the closing line with its break, four spaces, bracket and comma, so the copy
        // goes in behind it and the list stays valid JSON.
        const std::size_t start = text.find("\n    {", generated + 1);
        const std::size_t end = text.find("\n    },", start) + 7;
        std::string copy = text.substr(start, end - start);
        const std::size_t at = copy.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return std::string(text).insert(
            end, at == std::string::npos ? copy : copy.replace(at, from.size(), to));
    };
    // A take-over between two kept states is fine, and is written back as one state.
    const SavedFight tookOver = read(doubledState("\"st\": 70", "\"st\": 71"));
    EXPECT_EQ(read(writeFightFile(tookOver)), tookOver);
    // A face of the generated round one higher (or back to 1 after a 6).
    std::string otherFace = generatedLine;
    // Index 2 is the first face, after the Z and a space. Going from 6 to 1 keeps it on the die,
    // so the refusal comes from the generator's sequence and not from the range check.
    otherFace[2] = otherFace[2] == '6' ? '1' : static_cast<char>(otherFace[2] + 1);
    // Without a take-over after the last round, the fight under "kampf" is what it must reach.
    SavedFight noTakeOverAtTheEnd = midFight();
    noTakeOverAtTheEnd.session = noTakeOverAtTheEnd.history.rounds().back().after;
    std::string tamperedEnd = writeFightFile(noTakeOverAtTheEnd);
    // The 9 is the length of "T 6 1 3 |". With a 4 the throw for 3W6+3 is 15 - 1 = 14 instead of
    // 13, and the replayed round no longer ends in the saved fight.
    tamperedEnd.replace(tamperedEnd.find("T 6 1 3 |"), 9, "T 6 1 4 |");
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Messages number rounds from 1, while the index also counts states, so round 2 is runden[3].
    // A changed generated face is caught at the round itself; a changed table face shows up at the
    // next state, runden[4], or at "kampf" if none follows. In the doubled state,
    // "angriffGewuerfelt" is a roll of the round, which a take-over may not change, unlike "st"
    // above.
    const std::vector<Case> cases{
        {"a generated face changed", replaced(generatedLine, otherFace),
         "Runde 1 (Feld „runden[1]“) hat Würfe, die der Zufallsgenerator an dieser Stelle nicht "
         "gibt"},
        {"a table face changed", replaced("T 6 1 3 |", "T 6 1 4 |"),
         "Runde 2 führt beim Nachspielen zu einem anderen Kampf, als die Datei im Feld "
         "„runden[4]“ festhält"},
        {"a table face changed in the last round", tamperedEnd,
         "Runde 2 führt beim Nachspielen zu einem anderen Kampf, als die Datei unter „kampf“ und "
         "„zufall“ festhält"},
        {"a face off the die", replaced("T 6 1 3 |", "T 6 1 7 |"),
         "Runde 2 (Feld „runden[3]“) braucht für jeden W6"},
        {"a W20 off the die", replaced("| 20 1 12 9", "| 21 1 12 9"), "braucht vier W20"},
        {"a die too few", replaced("| 20 1 12 9", "| 20 1 12"), "braucht vier W20"},
        {"a die too many", replaced("| 20 1 12 9", "| 20 1 12 9 9"), "mehr Würfe"},
        {"a damage die too few", replaced("T 6 1 3 |", "T 6 1 |"), "Runde 2 (Feld"},
        {"another source", replaced("T 6 1 3 |", "X 6 1 3 |"), "mit Z (Zufallsgenerator) oder T"},
        {"a second state with other rolls than the round's",
         doubledState("\"angriffGewuerfelt\": 9", "\"angriffGewuerfelt\": 8"),
         "Runde 1 führt beim Nachspielen zu einem anderen Kampf, als die Datei im Feld "
         "„runden[3]“ festhält"},
        {"a round taken out", replaced("    \"" + generatedLine + "\",\n", ""),
         "„runden[1].stand.runde“ muss die Zahl der Runden davor sein, 0"},
        {"a round as number", replaced("\"" + generatedLine + "\"", "7"), "„runden[1]“ muss eine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = readFightFile(c.text);
        ASSERT_TRUE(std::holds_alternative<FightFileError>(result));
        EXPECT_NE(std::get<FightFileError>(result).message.find(c.message), std::string::npos)
            << std::get<FightFileError>(result).message;
    }
}

} // namespace
} // namespace kampf
