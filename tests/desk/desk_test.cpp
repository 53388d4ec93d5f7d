// The desk as the user's story: events in, the view and the effects that must follow.
#include "desk/desk.h"

#include "engine/round.h"
#include "setup/weapon_catalog.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

// Turns a weapon's name into its index in WeaponCatalog::entries(), which is how PanelInput refers
// to a weapon. The caption need only begin with `start`, and the first match in catalogue order
// wins, so a new entry placed earlier with the same beginning would change what the tests arm.
std::int32_t weaponNamed(std::string_view start) {
    const auto weapons = WeaponCatalog::entries();
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i].caption.substr(0, start.size()) == start)
            return static_cast<std::int32_t>(i);
    // ADD_FAILURE marks the test as failed but does not end it, so the caller goes on with -1 as
    // its weapon and later checks may fail as a consequence.
    ADD_FAILURE() << "no weapon " << start;
    return -1;
}

// Builds a filled-in panel; nothing reaches the desk until editPanel is called with it. The number
// texts go by position: the first three are LP, AP and attack value. The 70s at the end are high
// enough for the Langschwert, while 10 in the fifth and sixth place gets it refused.
PanelInput armed(std::string_view weapon,
                 std::array<std::string, 7> numbers = {"30", "30", "10", "10", "70", "70", "70"}) {
    PanelInput panel{std::move(numbers), weaponNamed(weapon), 3, std::nullopt, false};
    return panel;
}

// Picks the effects of one kind out of the mixed list, keeping their order and copying them, so
// the result outlives the Effects it came from. With none of that kind it returns an empty vector;
// that is why callers check the size or use at(0), which throws instead of reading past the end.
template <typename T> std::vector<T> only(const Effects& effects) {
    std::vector<T> found;
    for (const Effect& effect : effects)
        if (const T* one = std::get_if<T>(&effect))
            found.push_back(*one);
    return found;
}

// Both fighters with a Langschwert, taken over.
void takeOverBoth(Desk& desk) {
    for (int fighter = 1; fighter <= 2; ++fighter) {
        // The panel has to be filled first, because takeOver works on what editPanel last stored
        // for that fighter. A Langschwert has a single mode, so its code "1W6+1" is written at
        // once and no dialog stays open.
        desk.editPanel(fighter, armed("Langschwert"));
        desk.takeOver(fighter);
    }
}

// Plays until the round button goes off; returns the last round's effects.
Effects playToTheEnd(Desk& desk) {
    Effects last;
    // The limit of 1000 rounds ends the loop even if no fighter ever loses. A caller that depends
    // on a finished fight must check roundEnabled itself. If the button is already off, the loop
    // does not run and the effects returned are empty.
    for (int round = 0; round < 1000 && desk.view().roundEnabled; ++round)
        last = desk.playRound();
    return last;
}

// Follows fighter 2's Lanze through its dialog twice, once dismissed and once confirmed. Form
// numbers run two ahead of the index into modeDialogs: form 12 is modeDialogs[10]. Fighter 1's
// Lanze is modeDialogs[1], nine places earlier.
TEST(Desk, TakingOverAModeWeaponShowsItsDialogAndOnlyOkWritesTheCode) {
    Desk desk;
    desk.editPanel(2, armed("Lanze"));
    const Effects effects = desk.takeOver(2);
    ASSERT_EQ(only<ShowModeDialog>(effects).size(), 1u);
    EXPECT_EQ(only<ShowModeDialog>(effects)[0].form, 12);
    EXPECT_TRUE(desk.view().modeDialogs[10].visible);

    // The arguments are the fighter, the dialog within that fighter's own group, and the mode
    // counted from zero. Mode 1 of the Lanze is the one whose code is "2W6+2". Selecting it
    // changes the dialog's state and leaves the damage text at "0".
    desk.selectMode(2, 1, 1);
    EXPECT_EQ(desk.view().damageTexts[1], "0");
    EXPECT_TRUE(desk.dismissMode(2, 1).empty());
    EXPECT_EQ(desk.view().damageTexts[1], "0");
    EXPECT_FALSE(desk.view().modeDialogs[10].visible);
    EXPECT_EQ(desk.view().modeDialogs[10].selected, 1); // the choice outlives the dialog

    // Taken just before confirmMode so that the later comparison measures this one step. The test
    // asks for a larger number, not for a particular one.
    const std::uint64_t revision = desk.view().fightRevision;
    EXPECT_EQ(only<RecoveryCopy>(desk.confirmMode(2, 1)).size(), 1u);
    EXPECT_EQ(desk.view().damageTexts[1], "2W6+2");
    EXPECT_GT(desk.view().fightRevision, revision);
    EXPECT_TRUE(desk.view().unsaved);
}

// takeOver converts the fields in order and stores each as it goes, so a fault halfway leaves a
// mixed state: 22 and 33 arrive as LP and AP, "1,5" is no integer, and the attack value stays at
// the 0 of a fresh session.
TEST(Desk, AFaultyFieldKeepsTheFieldsBeforeItAndShowsTheConversionError) {
    Desk desk;
    desk.editPanel(1, armed("Langschwert", {"22", "33", "1,5", "10", "70", "70", "70"}));
    const Effects effects = desk.takeOver(1);
    const std::vector<MessageBox> boxes = only<MessageBox>(effects);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(boxes[0].caption, "kampfgenerator");
    EXPECT_EQ(boxes[0].text, "'1,5' ist kein gültiger Integerwert.");
    EXPECT_EQ(desk.session().fighter1.lp, 22);
    EXPECT_EQ(desk.session().fighter1.ap, 33);
    EXPECT_EQ(desk.session().fighter1.attackValue, 0);
    EXPECT_EQ(desk.view().damageTexts[0], "0"); // the weapon check was never reached
    // The fighter counts as taken over even though the conversion stopped early, so this flag is
    // no proof that every field was read.
    EXPECT_TRUE(desk.view().takenOver[0]);
}

// Pins the order of the two effects: the recovery copy comes first, the refusal second. The values
// are therefore already in the fight when the box appears. The box is a Notice, unlike the Error
// of a failed conversion.
TEST(Desk, ARefusalComesAfterTheFightHasFollowedTheTakeOver) {
    Desk desk;
    desk.editPanel(1, armed("Langschwert", {"15", "15", "10", "10", "10", "10", "70"}));
    const Effects effects = desk.takeOver(1);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<RecoveryCopy>(effects[0]));
    const auto& box = std::get<MessageBox>(effects[1]);
    EXPECT_EQ(box.caption, "Fehler");
    EXPECT_EQ(box.text, "Sie haben nicht die erforderlichen Basiseigenschaften");
    EXPECT_EQ(box.kind, BoxKind::Notice);
}

TEST(Desk, ALossStopsTheRoundsAndTakingItBackReplaysTheSameRound) {
    Desk desk;
    takeOverBoth(desk);
    const Effects last = playToTheEnd(desk);
    ASSERT_FALSE(desk.view().roundEnabled);
    const std::vector<MessageBox> boxes = only<MessageBox>(last);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].caption, "Kampfende");
    // Which fighter loses depends on the dice, which this test does not choose, so either sentence
    // is accepted.
    EXPECT_TRUE(boxes[0].text == "Kämpfer 1 hat verloren" ||
                boxes[0].text == "Kämpfer 2 hat verloren");
    // With the round button off, playRound does nothing and returns no effects, so a stray call
    // cannot add a round after the loss.
    EXPECT_TRUE(desk.playRound().empty());

    // The view and the round are copied here because takeBack changes the one and removes the
    // other from the history.
    const DeskView lost = desk.view();
    const PlayedRound losing = desk.history().rounds().back();
    desk.takeBack();
    EXPECT_TRUE(desk.view().roundEnabled);
    EXPECT_EQ(desk.session(), losing.before);
    desk.playRound();
    // The replay can match the lost round because takeBack restores the dice generator along with
    // the session; otherwise the second playRound would draw new dice.
    EXPECT_EQ(desk.history().rounds().back(), losing);
    EXPECT_EQ(desk.view().numbers, lost.numbers);
    EXPECT_EQ(desk.view().roundLine, lost.roundLine);
}

// The round line lives longer than the fight it describes. The first fight leaves its last line,
// newFight clears the 26 numbers but not that line, and taking back the new fight's first round
// must bring the old line back rather than an empty one.
TEST(Desk, TakingBackTheFirstRoundBringsBackTheLineBeforeTheFight) {
    Desk desk;
    takeOverBoth(desk);
    playToTheEnd(desk);
    const std::string lastLine = desk.view().roundLine;
    desk.newFight();
    EXPECT_EQ(desk.view().roundLine, lastLine); // a new fight keeps the last round line
    EXPECT_EQ(desk.view().numbers, (std::array<std::int32_t, 26>{}));
    takeOverBoth(desk);
    desk.playRound();
    // Makes sure the new round has really replaced the line; without this the check after takeBack
    // would pass even if takeBack restored nothing.
    EXPECT_NE(desk.view().roundLine, lastLine);
    desk.takeBack();
    EXPECT_EQ(desk.view().roundLine, lastLine);
    EXPECT_TRUE(desk.view().sentences.empty());
}

TEST(Desk, TheTableDiceAskRefuseABadFaceAndPlayTheRoundFromTheFaces) {
    Desk desk;
    takeOverBoth(desk);
    desk.setTableDice(true);
    // With table dice switched on, playRound plays nothing yet. It returns the question with the
    // list of dice, and the round waits for playTableRound or cancelTableRound.
    const Effects asked = desk.playRound();
    ASSERT_EQ(only<AskTableDice>(asked).size(), 1u);
    const std::vector<TableDie> dice = only<AskTableDice>(asked)[0].dice;
    ASSERT_EQ(dice.size(), 6u); // one W6 each, four W20
    EXPECT_TRUE(desk.view().askingTableDice);
    EXPECT_TRUE(desk.playRound().empty()); // one question at a time

    // The dice are two W6 followed by four W20. The "21" at index 4, counted from zero, is one
    // more than a W20 can show, so the refusal must name field 4.
    std::vector<std::string> faces{"4", "2", "13", "7", "21", "1"};
    const Effects refused = desk.playTableRound(faces);
    // A refusal gives the box first and then the field to focus. The question stays open and no
    // round is counted, so the corrected faces can be sent without calling playRound again.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(std::get<MessageBox>(refused[0]).caption, "Fehler");
    EXPECT_EQ(std::get<FocusTableDie>(refused[1]).field, 4u);
    EXPECT_EQ(desk.session().roundCount, 0);

    // The blanks round the number are deliberate: the text is trimmed before it is read, and the
    // draw then holds plain 20.
    faces[4] = " 20 ";
    const CombatSession before = desk.session();
    const std::uint64_t diceBefore = desk.diceState();
    const Effects played = desk.playTableRound(faces);
    EXPECT_TRUE(std::holds_alternative<CloseTableDice>(played.front()));
    EXPECT_FALSE(desk.view().askingTableDice);
    EXPECT_EQ(desk.diceState(), diceBefore); // the generator is left alone

    // Works out the expected session apart from the desk: the engine's own playTableRound is
    // applied to the session saved before the round, using the draw the desk recorded. Both must
    // end up equal.
    CombatSession expected = before;
    playTableRound(expected, desk.history().rounds().back().draw);
    EXPECT_EQ(desk.session(), expected);
    EXPECT_EQ(desk.history().rounds().back().draw.faces[4], 20);

    // Table dice are still on, so this call asks a second time. Cancelling closes the question and
    // leaves the count at the one round already played.
    desk.playRound();
    EXPECT_EQ(only<CloseTableDice>(desk.cancelTableRound()).size(), 1u);
    EXPECT_EQ(desk.session().roundCount, 1);
}

TEST(Desk, ATableRoundKeepsItsDevicesUntilTakenBackAndAFileKeepsNone) {
    Desk desk;
    takeOverBoth(desk);
    desk.setTableDice(true);
    const std::vector<std::string> faces{"4", "2", "13", "7", "20", "1"};
    desk.playRound();
    // Anna typed two of the dice but is listed once for the round: three names go in and two are
    // kept.
    desk.playTableRound(faces, {"Anna", "Ben", "Anna"});
    desk.playRound();
    desk.playTableRound(faces); // the game master typed them all
    const auto& rounds = desk.history().rounds();
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].tableDevices, (std::vector<std::string>{"Anna", "Ben"}));
    EXPECT_TRUE(rounds[1].tableDevices.empty());

    // Removes the second round, so the one played next takes its place with its own device. The
    // takeBack after that leaves the first round as the newest, still with Anna and Ben.
    desk.takeBack();
    desk.playRound();
    desk.playTableRound(faces, {"Ben"});
    EXPECT_EQ(desk.history().rounds().back().tableDevices, std::vector<std::string>{"Ben"});
    desk.takeBack();
    EXPECT_EQ(desk.history().rounds().back().tableDevices,
              (std::vector<std::string>{"Anna", "Ben"}));

    Desk reopened;
    // The file is written after the last takeBack and so holds one round. Reading it back keeps
    // the fact that the dice came from the table but not the names of the devices.
    reopened.openFile("tisch.kampf",
                      std::get<WriteFile>(desk.saveFileChosen("tisch.kampf")[0]).text);
    ASSERT_EQ(reopened.history().rounds().size(), 1u);
    EXPECT_EQ(reopened.history().rounds()[0].draw.source, RollSource::Table);
    EXPECT_TRUE(reopened.history().rounds()[0].tableDevices.empty());
}

// The roster names go with the panel's values: inserted or kept, dropped by a take-over of
// other values and by "Neu", kept by a file, and back when a step is taken back.
TEST(Desk, AFighterKeepsItsRosterNameWhileItsPanelHoldsTheKeptValues) {
    using Names = std::array<std::string, 2>;
    Desk desk;
    const KeptFighter alrik{"Alrik",
                            armed("Langschwert").numberTexts,
                            weaponNamed("Langschwert"),
                            3,
                            std::nullopt,
                            false,
                            std::nullopt};
    // insertFighter also takes the values over, so the name is there at once. The takeOver that
    // follows repeats the same values and must not lose it.
    desk.insertFighter(2, alrik);
    EXPECT_EQ(desk.view().fighterNames, (Names{"", "Alrik"}));
    desk.takeOver(2); // the same values again
    EXPECT_EQ(desk.view().fighterNames, (Names{"", "Alrik"}));

    // An LP of 31 instead of 30 makes this panel differ from Alrik's, so the two fighters cannot
    // be mixed up by equal values.
    desk.editPanel(1, armed("Langschwert", {"31", "30", "10", "10", "70", "70", "70"}));
    desk.keepFighterNamed(1, "Bosper");
    desk.takeOver(1);
    EXPECT_EQ(desk.view().fighterNames, (Names{"Bosper", "Alrik"}));

    PanelInput changed = armed("Langschwert");
    // Changing LP from 30 to 12 is enough to part the panel from the kept Alrik. Editing alone
    // leaves the name, because it belongs to the values in the fight; the takeOver below drops it,
    // for fighter 2 alone.
    changed.numberTexts[0] = "12";
    desk.editPanel(2, changed);
    EXPECT_EQ(desk.view().fighterNames, (Names{"Bosper", "Alrik"})); // not taken over yet
    desk.takeOver(2);
    EXPECT_EQ(desk.view().fighterNames, (Names{"Bosper", ""}));

    // Kept again under a name already in the roster: named only once the user says "Ja".
    Roster roster;
    roster.keep(alrik);
    // Makes sure the desk's roster holds an Alrik, so that keepFighterNamed below meets a name in
    // use and asks instead of storing at once.
    desk.rosterFileRead(writeRoster(roster));
    desk.keepFighterNamed(2, "Alrik");
    desk.answer(Question::ReplaceKeptFighter, false);
    EXPECT_EQ(desk.view().fighterNames, (Names{"Bosper", ""}));
    // The "Nein" has settled the first question, so the name must be given again before there is
    // something to answer with "Ja".
    desk.keepFighterNamed(2, "Alrik");
    desk.answer(Question::ReplaceKeptFighter, true);
    EXPECT_EQ(desk.view().fighterNames, (Names{"Bosper", "Alrik"}));

    desk.newFight();
    EXPECT_EQ(desk.view().fighterNames, Names{});
    desk.takeBack();
    EXPECT_EQ(desk.view().fighterNames, (Names{"Bosper", "Alrik"}));

    // The file keeps the names: opened elsewhere they stand where they stood, and a take-over
    // of a panel as the file keeps it keeps its name.
    const std::string file = std::get<WriteFile>(desk.saveFileChosen("k.kampf")[0]).text;
    Desk other;
    other.openFile("k.kampf", file);
    EXPECT_EQ(other.view().fighterNames, (Names{"Bosper", "Alrik"}));
    other.takeOver(1);
    EXPECT_EQ(other.view().fighterNames, (Names{"Bosper", "Alrik"}));

    // A file without names drops them; taking the opening back brings them back.
    const Desk unnamed;
    desk.openFile("leer.kampf", writeFightFile(unnamed.savedFight()));
    EXPECT_EQ(desk.view().fighterNames, Names{});
    desk.takeBack();
    EXPECT_EQ(desk.view().fighterNames, (Names{"Bosper", "Alrik"}));
}

// Builds three steps on one desk, a round, an opened file and a new fight, and takes them back
// newest first. After each step back, the button text names the step that would go next, and the
// file name and saved state return together with the fight.
TEST(Desk, NewFightAndOpeningAreTakenBackWholeWithTheirFileAndSavedState) {
    Desk source;
    takeOverBoth(source);
    source.playRound();
    source.playRound();
    const std::string file = std::get<WriteFile>(source.saveFileChosen("zwei.kampf")[0]).text;

    Desk desk;
    desk.editPanel(1, armed("Lanze"));
    desk.takeOver(1);
    desk.selectMode(1, 1, 2);
    desk.confirmMode(1, 1);
    desk.playRound();
    const SavedFight before = desk.savedFight();

    const Effects opened = desk.openFile("/home/spieler/zwei.kampf", file);
    ASSERT_EQ(only<FillPanel>(opened).size(), 2u);
    EXPECT_EQ(only<FillPanel>(opened)[0].panel.weapon, weaponNamed("Langschwert"));
    // A fight just opened is the same as its file, so the recovery copy is dropped rather than
    // kept.
    EXPECT_FALSE(only<RecoveryCopy>(opened).at(0).keep);
    // The line shows the last part of the path, while fileName keeps the whole path, as the check
    // after the first takeBack shows.
    EXPECT_EQ(desk.view().fileLine, "Datei: zwei.kampf");
    EXPECT_FALSE(desk.view().unsaved);
    EXPECT_EQ(desk.view().roundCount, 2);
    EXPECT_EQ(desk.view().takeBackText, "Öffnen zurücknehmen");

    desk.newFight();
    EXPECT_EQ(desk.view().takeBackText, "Neuen Kampf zurücknehmen");
    EXPECT_TRUE(desk.view().fileName.empty());
    desk.takeBack();
    EXPECT_EQ(desk.view().fileName, "/home/spieler/zwei.kampf");
    EXPECT_FALSE(desk.view().unsaved);
    EXPECT_EQ(desk.view().takeBackText, "Öffnen zurücknehmen");

    // This undoes the opening, so the panels have to be filled again with the desk's earlier
    // input, the Lanze. That fight was never written to a file, which is why it comes back as
    // unsaved.
    const Effects back = desk.takeBack();
    EXPECT_EQ(only<FillPanel>(back).at(0).panel.weapon, weaponNamed("Lanze"));
    EXPECT_EQ(desk.savedFight(), before);
    EXPECT_TRUE(desk.view().unsaved);
    EXPECT_EQ(desk.view().takeBackText, "Letzte Runde zurücknehmen");
    EXPECT_TRUE(desk.view().canTakeBack);
}

// openAtStart has the same visible result as openFile but records no opening step. The rounds
// inside the file can still be taken back: after the single one here the count is 0 and nothing is
// left.
TEST(Desk, TheFileTheProgramStartsWithIsNoStepToTakeBack) {
    Desk source;
    takeOverBoth(source);
    source.playRound();
    const std::string file = std::get<WriteFile>(source.saveFileChosen("start.kampf")[0]).text;

    Desk desk;
    const Effects opened = desk.openAtStart("/home/spieler/start.kampf", file);
    EXPECT_EQ(only<FillPanel>(opened).size(), 2u);
    EXPECT_FALSE(only<RecoveryCopy>(opened).at(0).keep);
    EXPECT_EQ(desk.savedFight(), source.savedFight());
    EXPECT_EQ(desk.view().fileLine, "Datei: start.kampf");
    EXPECT_FALSE(desk.view().unsaved);
    // Its round is the newest step; behind it there is nothing more.
    EXPECT_EQ(desk.view().takeBackText, "Letzte Runde zurücknehmen");
    desk.takeBack();
    EXPECT_EQ(desk.view().roundCount, 0);
    EXPECT_FALSE(desk.view().canTakeBack);
}

TEST(Desk, ABadFileIsAFehlerBoxAndChangesNothing) {
    Desk desk;
    takeOverBoth(desk);
    desk.playRound();
    const SavedFight before = desk.savedFight();
    const DeskView view = desk.view();
    // Three different ways to be unreadable: JSON cut off in the middle, bytes that are not valid
    // UTF-8, and no content at all. The state is compared once after all three, so a change made
    // by any of them would show.
    for (const std::string& bytes :
         {std::string("{\"format\": 1"), std::string("\xff\xfe kaputt"), std::string()}) {
        const Effects effects = desk.openFile("kaputt.kampf", bytes);
        ASSERT_EQ(effects.size(), 1u);
        const auto& box = std::get<MessageBox>(effects[0]);
        EXPECT_EQ(box.caption, "Fehler");
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The reason after the blank line may differ from input to input and is not
        // compared.
        EXPECT_EQ(box.text.rfind("Die Datei „kaputt.kampf“ kann nicht geöffnet werden.\n\n", 0), 0u)
            << box.text;
    }
    EXPECT_EQ(desk.savedFight(), before);
    EXPECT_EQ(desk.view(), view);
}

// Saving takes two steps: saveFileChosen hands out the text to write, and fileWritten or
// fileWriteFailed reports the result. The fight stays unsaved in between, and a failed write also
// leaves no file name behind.
TEST(Desk, AFightCountsAsSavedOnlyOnceTheWriteIsConfirmed) {
    Desk desk;
    takeOverBoth(desk);
    const Effects asked = desk.requestSave();
    ASSERT_EQ(only<AskFileName>(asked).size(), 1u);
    EXPECT_EQ(only<AskFileName>(asked)[0].purpose, FilePurpose::Save);

    const Effects write = desk.saveFileChosen("kampf-am-abend");
    ASSERT_EQ(write.size(), 1u);
    // The name was chosen without an ending, so ".kampf" is added before the write is requested.
    // The later reports use this completed name.
    EXPECT_EQ(std::get<WriteFile>(write[0]).name, "kampf-am-abend.kampf");
    EXPECT_TRUE(desk.view().unsaved);

    const Effects failed = desk.fileWriteFailed("kampf-am-abend.kampf", "Zugriff verweigert");
    EXPECT_EQ(std::get<MessageBox>(failed.at(0)).text,
              "Die Datei „kampf-am-abend.kampf“ kann nicht gespeichert werden.\n\n"
              "Zugriff verweigert");
    EXPECT_TRUE(desk.view().unsaved);
    EXPECT_TRUE(desk.view().fileName.empty());

    EXPECT_FALSE(only<RecoveryCopy>(desk.fileWritten("kampf-am-abend.kampf")).at(0).keep);
    EXPECT_FALSE(desk.view().unsaved);
    // Strg+S now writes to the same file without asking.
    EXPECT_EQ(std::get<WriteFile>(desk.requestSave().at(0)).name, "kampf-am-abend.kampf");
}

TEST(Desk, OnlyAnExplicitNeinDropsTheRecoveryCopy) {
    Desk played;
    takeOverBoth(played);
    played.playRound();
    const std::string copy = writeFightFile(played.savedFight());

    Desk closed;
    closed.offerRecovery("letzter-kampf.kampf", copy, "abend.kampf");
    // nullopt stands for a box closed without an answer. No effect means that nothing tells the
    // program to drop the copy, so it can be offered again, and the desk's session remains
    // untouched.
    EXPECT_TRUE(closed.answer(Question::Recovery, std::nullopt).empty());
    EXPECT_EQ(closed.session(), CombatSession{});

    Desk declined;
    declined.offerRecovery("letzter-kampf.kampf", copy, "abend.kampf");
    const Effects no = declined.answer(Question::Recovery, false);
    ASSERT_EQ(no.size(), 1u);
    EXPECT_FALSE(std::get<RecoveryCopy>(no[0]).keep);

    Desk recovered;
    const Effects offered = recovered.offerRecovery("letzter-kampf.kampf", copy, "abend.kampf");
    const auto& ask = std::get<MessageBox>(offered.at(0));
    EXPECT_EQ(ask.text, "Den letzten Kampf wiederherstellen?");
    EXPECT_EQ(ask.question, Question::Recovery);
    const Effects yes = recovered.answer(Question::Recovery, true);
    EXPECT_TRUE(only<RecoveryCopy>(yes).empty()); // the copy stays until the fight is saved
    EXPECT_EQ(recovered.savedFight(), played.savedFight());
    EXPECT_TRUE(recovered.view().unsaved);
    // The name comes from the third argument of offerRecovery, the file the fight belonged to, and
    // not from the name of the copy itself.
    EXPECT_EQ(recovered.view().fileLine, "Datei: abend.kampf");
    EXPECT_TRUE(recovered.view().canTakeBack); // its round can be taken back
}

TEST(Desk, AFreshAndUntouchedFightIsNotWorthACopy) {
    Desk desk;
    desk.editPanel(1, PanelInput{{"", "15", "10", "10", "70", "70", "70"}, {}, {}, {}, false});
    const Effects effects = desk.takeOver(1);
    EXPECT_FALSE(only<RecoveryCopy>(effects).at(0).keep);
    takeOverBoth(desk);
    // The same takeOver call now asks for the copy to be kept, because both fighters hold real
    // values. The flag follows the state of the fight and not the kind of event.
    EXPECT_TRUE(only<RecoveryCopy>(desk.takeOver(1)).at(0).keep);
}

TEST(Desk, KeepingAFighterAsksForANameAndWhetherToReplaceOne) {
    Desk desk;
    desk.editPanel(1, armed("Lanze"));
    desk.selectMode(1, 1, 2);
    EXPECT_EQ(std::get<AskFighterName>(desk.requestKeepFighter(1).at(0)).title, "Kämpfer 1 merken");

    // A name of blanks counts as no name. The box comes first and the question for a name follows
    // again, so the user can correct it without starting over.
    const Effects bad = desk.keepFighterNamed(1, "   ");
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(std::get<MessageBox>(bad[0]).caption, "Fehler");
    EXPECT_TRUE(std::holds_alternative<AskFighterName>(bad[1]));

    const Effects kept = desk.keepFighterNamed(1, "  Alrik ");
    // Reads the written text back instead of looking at the desk's roster alone, which also shows
    // that the chosen mode 2 survives the file. The fighter was never taken over; keeping uses the
    // panel and the dialog's selection as they stand.
    const auto written = readRoster(only<WriteRoster>(kept).at(0).text);
    const KeptFighter alrik = std::get<Roster>(written).fighters().at(0);
    EXPECT_EQ(alrik.name, "Alrik");
    EXPECT_EQ(alrik.attackMode, 2);
    EXPECT_EQ(desk.roster(), std::get<Roster>(written));

    const Effects asked = desk.keepFighterNamed(1, "Alrik");
    const auto& replace = std::get<MessageBox>(asked.at(0));
    EXPECT_EQ(replace.text, "„Alrik“ ist schon gemerkt. Ersetzen?");
    EXPECT_EQ(replace.caption, "Kämpferliste");
    EXPECT_TRUE(desk.answer(Question::ReplaceKeptFighter, false).empty());
    // An LP of 99 tells the new entry from the old one with 30, so the last check shows that "Ja"
    // really replaced the values.
    desk.editPanel(1, armed("Lanze", {"99", "30", "10", "10", "70", "70", "70"}));
    desk.keepFighterNamed(1, "Alrik");
    EXPECT_EQ(only<WriteRoster>(desk.answer(Question::ReplaceKeptFighter, true)).size(), 1u);
    EXPECT_EQ(desk.roster().find("Alrik")->numberTexts[0], "99");
}

// A kept fighter with an attack mode skips the dialog: mode 2 of the Lanze, counted from zero,
// writes "3W6+3" straight away. Without a kept mode the desk cannot choose, so inserting shows the
// dialog just as takeOver does.
TEST(Desk, AnInsertedFighterBringsItsModeWithoutTheDialog) {
    Desk desk;
    KeptFighter kept{"Alrik",
                     {"30", "30", "10", "10", "70", "70", "70"},
                     weaponNamed("Lanze"),
                     3,
                     std::nullopt,
                     false,
                     2};
    const Effects effects = desk.insertFighter(2, kept);
    EXPECT_EQ(only<FillPanel>(effects).at(0).panel.weapon, weaponNamed("Lanze"));
    EXPECT_TRUE(only<ShowModeDialog>(effects).empty());
    EXPECT_EQ(desk.view().damageTexts[1], "3W6+3");
    EXPECT_TRUE(desk.view().takenOver[1]);

    kept.attackMode.reset();
    EXPECT_EQ(only<ShowModeDialog>(desk.insertFighter(1, kept)).size(), 1u);
}

TEST(Desk, ANewSequenceOfDiceChangesTheNextRoundAndIsTakenBackWithIt) {
    Desk fixed;
    Desk fresh;
    takeOverBoth(fixed);
    takeOverBoth(fresh);
    fresh.newDiceSequence(0x5eed5eed5eedULL);
    EXPECT_TRUE(fresh.view().unsaved);
    fixed.playRound();
    fresh.playRound();
    EXPECT_NE(fresh.history().rounds().back().draw, fixed.history().rounds().back().draw);
    // The value handed to newDiceSequence is the generator's state when the round begins, so
    // nothing is drawn in between. Replaying after takeBack therefore starts from it again and
    // gives an equal round.
    EXPECT_EQ(fresh.history().rounds().back().diceBefore, 0x5eed5eed5eedULL);
    const PlayedRound first = fresh.history().rounds().back();
    fresh.takeBack();
    fresh.playRound();
    EXPECT_EQ(fresh.history().rounds().back(), first);
}

TEST(Desk, TheComparisonWaitsForTheOpponentAndTakesOverNothing) {
    Desk desk;
    // comparisonFight returns either a text telling the user what is still to be done or a
    // FightSetup. Asking for fighter 1 depends on fighter 2, the opponent, having been taken over.
    EXPECT_EQ(std::get<std::string>(desk.comparisonFight(1, false)),
              "Bitte erst für Kämpfer 2 „Werte übernehmen“ klicken: verglichen wird gegen den "
              "übernommenen Gegner.");
    takeOverBoth(desk);
    const auto fight = desk.comparisonFight(1, false);
    ASSERT_TRUE(std::holds_alternative<FightSetup>(fight));
    EXPECT_EQ(std::get<FightSetup>(fight).fighters[1].damageText, "1W6+1");

    // Sets weapon and mode together, as a row of the comparison does. The panel is refilled and
    // the Lanze's dialog remembers mode 1, but the fight keeps the Langschwert's code until a
    // takeOver.
    const Effects chosen = desk.chooseWeapon(1, weaponNamed("Lanze"), 1);
    EXPECT_EQ(only<FillPanel>(chosen).at(0).panel.weapon, weaponNamed("Lanze"));
    EXPECT_EQ(desk.view().modeDialogs[1].selected, 1);
    EXPECT_EQ(desk.view().damageTexts[0], "1W6+1"); // nothing taken over
}

} // namespace
} // namespace kampf
