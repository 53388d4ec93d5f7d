// The roster's steps as the user's story: keep, rename, forget, import, export, and the roster
// file's bytes as the front ends hand them over.
#include "desk/desk.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

// Picks the effects of one kind, in their order, and drops the others without a word. A size check
// on the result therefore says nothing about other kinds, and tests that need "this and nothing
// else" check the size of the effects themselves. The matches are copied, so a temporary can be
// passed in.
template <typename T> std::vector<T> only(const Effects& effects) {
    std::vector<T> found;
    for (const Effect& effect : effects)
        if (const T* one = std::get_if<T>(&effect))
            found.push_back(*one);
    return found;
}

// Reads the first column of the rows as shown, so the order compared is the view's.
std::vector<std::string> names(const Desk& desk) {
    std::vector<std::string> shown;
    for (const RosterRow& row : desk.view().roster.rows())
        shown.push_back(row[0]);
    return shown;
}

// Keeps fighter 1's panel, with its first field set to `lp`, under `name`; a known name is
// replaced.
Effects keep(Desk& desk, const std::string& name, const std::string& lp = "30") {
    // Starts from the panel as it stands, so on one desk all fields but the first carry over from
    // one call to the next.
    PanelInput panel = desk.panel(1);
    panel.numberTexts[0] = lp;
    desk.editPanel(1, panel);
    Effects effects = desk.keepFighterNamed(1, name);
    // Takes a box to be the replace question and says yes. The effects returned are then the
    // answer's, so callers find the write in either case.
    if (!only<MessageBox>(effects).empty())
        effects = desk.answer(Question::ReplaceKeptFighter, true);
    return effects;
}

// Builds the text on a desk of its own, leaving the desk under test untouched.
std::string fileOf(const std::vector<std::pair<std::string, std::string>>& fighters) {
    Desk other;
    for (const auto& [name, lp] : fighters)
        keep(other, name, lp);
    return writeRoster(other.roster());
}

TEST(RosterSteps, TheRowsAreInGermanOrderAndANameIsOneHoweverItsUmlautsWereTyped) {
    Desk desk;
    // The names go in unsorted. Ä must sort with A and Ö with O, case must not count ("anna"
    // before "Ärger"), and digits must compare as numbers, 2 before 10.
    for (const char* name : {"Ork 10", "Zoe", "Ork 2", "Öl", "anna", "Ärger", "Müller"})
        ASSERT_EQ(only<WriteRoster>(keep(desk, name)).size(), 1u) << name;
    EXPECT_EQ(names(desk), (std::vector<std::string>{"anna", "Ärger", "Müller", "Öl", "Ork 2",
                                                     "Ork 10", "Zoe"}));
    EXPECT_EQ(desk.view().roster.rows()[0][1], "30");

    // "Müller" with a combining diaeresis is the Müller kept: "Ersetzen?".
    const std::uint64_t revision = desk.view().rosterRevision;
    // The hex escape ends at the "l", which is no hex digit; a name going on with a to f or a
    // digit would need the literal split there.
    const Effects asked = desk.keepFighterNamed(1, "Mu\xCC\x88ller");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::get<MessageBox>(asked[0]).text, "„Müller“ ist schon gemerkt. Ersetzen?");
    EXPECT_TRUE(desk.answer(Question::ReplaceKeptFighter, false).empty());
    EXPECT_EQ(desk.view().rosterRevision, revision);
    EXPECT_EQ(desk.roster().size(), 7u);
}

TEST(RosterSteps, AnImportAsksForEachNameAlreadyKeptAndADamagedOneChangesNothing) {
    Desk desk;
    keep(desk, "Alrik", "10");
    keep(desk, "Bert", "11");
    // Alrik and Bert clash with kept names, Dora is new, so two questions are due.
    const std::string file = fileOf({{"Alrik", "20"}, {"Dora", "21"}, {"Bert", "22"}});

    const Effects first = desk.importRoster("gruppe.json", file);
    ASSERT_EQ(first.size(), 1u);
    const auto& question = std::get<MessageBox>(first[0]);
    EXPECT_EQ(question.text,
              "„Alrik“ ist schon in der Kämpferliste. Durch den Kämpfer aus der Datei ersetzen?");
    EXPECT_EQ(question.caption, "Kämpferliste");
    EXPECT_EQ(question.question, Question::ReplaceImportedFighter);
    EXPECT_EQ(names(desk), (std::vector<std::string>{"Alrik", "Bert"}))
        << "nothing before the answers";
    // The no for Alrik leads straight to Bert's question; rfind from position 0 tests how the text
    // begins.
    const Effects second = desk.answer(Question::ReplaceImportedFighter, false);
    EXPECT_EQ(std::get<MessageBox>(second.at(0)).text.rfind("„Bert“", 0), 0u);
    // The last answer ends the import with one write for all names: Alrik stays at 10, Bert goes
    // from 11 to 22, and Dora comes in at 21 unasked.
    const Effects done = desk.answer(Question::ReplaceImportedFighter, true);
    ASSERT_EQ(only<WriteRoster>(done).size(), 1u);
    EXPECT_EQ(desk.roster().find("Alrik")->numberTexts[0], "10");
    EXPECT_EQ(desk.roster().find("Bert")->numberTexts[0], "22");
    EXPECT_EQ(desk.roster().find("Dora")->numberTexts[0], "21");
    EXPECT_EQ(only<WriteRoster>(done)[0].text, writeRoster(desk.roster()));

    // Declined or closed without an answer, each: nothing changes and nothing is written.
    desk.importRoster("gruppe.json", fileOf({{"Alrik", "30"}, {"Dora", "31"}}));
    // Dora is kept since the first import, so 31 would show here if it had been taken over.
    desk.answer(Question::ReplaceImportedFighter, std::nullopt);
    EXPECT_TRUE(desk.answer(Question::ReplaceImportedFighter, false).empty());
    EXPECT_EQ(desk.roster().find("Dora")->numberTexts[0], "21");

    // Valid JSON, but not a roster. Only the start of the message is pinned, leaving the reason
    // after the blank line free.
    const Effects damaged = desk.importRoster("kaputt.json", "[]");
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(std::get<MessageBox>(damaged[0]).caption, "Fehler");
    EXPECT_EQ(std::get<MessageBox>(damaged[0])
                  .text.rfind("Die Datei „kaputt.json“ kann nicht importiert werden.\n\n", 0),
              0u);
    EXPECT_EQ(desk.roster().size(), 3u);
}

TEST(RosterSteps, RenameAsksAgainForARefusedNameAndForgetAsksFirst) {
    Desk desk;
    keep(desk, "Alrik");
    keep(desk, "Bruni");
    EXPECT_EQ(only<AskNewName>(desk.requestRename("Alrik")),
              (std::vector<AskNewName>{{"Alrik", "„Alrik“ umbenennen", "Alrik"}}));
    // The blanks around the name don't count when it is compared or quoted, but the new prompt
    // offers the text as typed. The box must come before the prompt.
    const Effects taken = desk.renameKeptFighter("Alrik", " Bruni ");
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(std::get<MessageBox>(taken[0]).text, "„Bruni“ heißt schon ein anderer Kämpfer.");
    EXPECT_EQ(std::get<AskNewName>(taken[1]),
              (AskNewName{"Alrik", "„Alrik“ umbenennen", " Bruni "}));
    // A name of blanks alone counts as empty.
    EXPECT_EQ(std::get<MessageBox>(desk.renameKeptFighter("Alrik", "  ").at(0)).text,
              "Der Name ist leer.");
    EXPECT_EQ(only<WriteRoster>(desk.renameKeptFighter("Alrik", "Cato")).size(), 1u);
    EXPECT_EQ(names(desk), (std::vector<std::string>{"Bruni", "Cato"}));

    const Effects asked = desk.requestForget("Cato");
    EXPECT_EQ(std::get<MessageBox>(asked.at(0)).text, "„Cato“ aus der Kämpferliste löschen?");
    // Closing the box counts as a no, so Cato is asked about again below before going.
    EXPECT_TRUE(desk.answer(Question::ForgetKeptFighter, std::nullopt).empty());
    desk.requestForget("Cato");
    EXPECT_EQ(only<WriteRoster>(desk.answer(Question::ForgetKeptFighter, true)).size(), 1u);
    EXPECT_EQ(names(desk), std::vector<std::string>{"Bruni"});
}

TEST(RosterSteps, TheFilesBytesAreTheRosterAndAStepWaitingGoesOnWithThem) {
    Desk desk;
    keep(desk, "Alrik", "10");
    // Another program kept Dora meanwhile, and B asks to replace Alrik: its "Ja" keeps both.
    const Effects asked = desk.keepFighterNamed(1, "Alrik");
    // Asked directly, since keep() would answer the question at once, and it must stay open while
    // the file is read.
    ASSERT_EQ(only<MessageBox>(asked).size(), 1u);
    EXPECT_TRUE(desk.rosterFileRead(fileOf({{"Alrik", "10"}, {"Dora", "12"}})).empty());
    EXPECT_EQ(names(desk), (std::vector<std::string>{"Alrik", "Dora"}));
    // The yes must work on the roster just read. Applied to the one from when the question was
    // asked, it would write Alrik alone and lose Dora.
    const Effects written = desk.answer(Question::ReplaceKeptFighter, true);
    const auto roster = readRoster(only<WriteRoster>(written).at(0).text);
    EXPECT_EQ(std::get<Roster>(roster).size(), 2u);

    // Bytes that are no roster leave it as it was.
    const std::uint64_t revision = desk.view().rosterRevision;
    const Effects damaged = desk.rosterFileRead(std::string_view("{\"format\": 1}"));
    ASSERT_EQ(only<RosterFileDamaged>(damaged).size(), 1u);
    EXPECT_EQ(desk.view().rosterRevision, revision);
    EXPECT_EQ(desk.roster().size(), 2u);

    // A write that failed: the roster is the file's again, and a box says why.
    keep(desk, "Emil");
    // The file's content without Emil, who is kept only in memory when the write fails and must be
    // gone afterwards.
    const std::string before = fileOf({{"Alrik", "10"}, {"Dora", "12"}});
    const Effects failed =
        desk.rosterWriteFailed(before, "/home/x/kaempferliste.json", "Platte voll");
    EXPECT_EQ(std::get<MessageBox>(failed.at(0)).text,
              "Die Kämpferliste „/home/x/kaempferliste.json“ kann nicht gespeichert werden.\n\n"
              "Platte voll");
    EXPECT_EQ(names(desk), (std::vector<std::string>{"Alrik", "Dora"}));
    // No file empties the roster, whereas damaged bytes left it alone.
    desk.rosterFileRead(std::nullopt);
    EXPECT_TRUE(desk.roster().empty()) << "no file: no fighters";
}

TEST(RosterSteps, AnExportIsTheRosterFileUnderTheChosenName) {
    Desk desk;
    keep(desk, "Alrik");
    const std::string text = writeRoster(desk.roster());
    const auto exported = [&](const std::string& name) {
        return only<ExportRoster>(desk.exportRosterChosen(name));
    };
    // ".json" is added only where the last part of the path has no dot: the one in "a.b/" doesn't
    // count, and "gruppe.txt" stays as chosen.
    EXPECT_EQ(exported("gruppe"), (std::vector<ExportRoster>{{"gruppe.json", text}}));
    EXPECT_EQ(exported("a.b/gruppe"), (std::vector<ExportRoster>{{"a.b/gruppe.json", text}}));
    EXPECT_EQ(exported("gruppe.txt"), (std::vector<ExportRoster>{{"gruppe.txt", text}}));
}

} // namespace
} // namespace kampf
