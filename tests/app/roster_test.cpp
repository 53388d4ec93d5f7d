// The roster in the window: the menu "Kämpfer", keeping and inserting fighters, the window
// "Kämpferliste", import, export and a damaged roster file.
#include "app/roster_menu.h"
#include "app/roster_store.h"
#include "app/roster_window.h"
#include "platform/message_box.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <deque>

namespace kampf::test {
namespace {

// An unreadable file and an empty one both give an empty array, so comparing two results also
// passes when both files are absent. Tests that care check for expected text or call
// QFile::exists.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folder must exist, since opening a QFile for writing creates the file but no folder;
// tests that write before the program has kept anything call mkpath first. A failed ASSERT leaves
// just this helper and the test runs on. The bytes are flushed when the QFile goes out of scope,
// so the next reader sees them.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What a panel shows and what its take-over put into the fight.
struct PanelShown {
    QStringList texts;
    // -1 stands for nothing selected; the two combo box fields below follow the same convention
    // through currentIndex().
    int weapon = -1;
    int armourClass = -1;
    int protection = -1;
    bool alternative = false;
    bool protectionsVisible = false;
    // The text of the panel's damage label, which the take-over writes; comparing it shows that an
    // insertion did more than fill the input fields.
    QString damage;

    // Defaulted, so a member added to the struct joins the comparison of the two panels without
    // further work.
    friend bool operator==(const PanelShown&, const PanelShown&) = default;
};

// Runs the real program with its two dialogs replaced by scripted answers: names come from a
// queue, file paths from a member, and message boxes go to the recorder. Tests then act through
// the menu's own actions and compare three places that have to agree: the roster in memory, the
// file at the default path, and what the windows show.
class RosterTest : public ProgramTest {
protected:
    void SetUp() override {
        // Tests share the temporary home of the test run; each starts without a roster.
        const QFileInfo file(RosterStore::defaultPath());
        QDir folder = file.dir();
        // The wildcard also catches the copies of damaged files that were set aside, which later
        // tests count. It runs before the program is set up, so the program cannot meet a leftover
        // file.
        for (const QString& name : folder.entryList({QStringLiteral("kaempferliste*")}))
            folder.remove(name);
        ProgramTest::SetUp();
        // Answers in place of the name dialog, so no test waits for a user. It logs the title and
        // the prefilled text, then takes the next queued name; a queued nullopt is a cancel. An
        // empty queue fails the test and also answers as a cancel, which ends the asking instead
        // of looping.
        roster().setNameAsker([this](const QString& title, const QString& initial) {
            asked_.push_back(title + " | " + initial);
            if (names_.empty()) {
                ADD_FAILURE() << "no name to answer " << title.toStdString();
                return std::optional<QString>();
            }
            const std::optional<QString> name = names_.front();
            names_.pop_front();
            return name;
        });
        // The path is read when the program asks, not now, so a test sets filePath_ just before it
        // exports or imports. Both purposes get the same path.
        roster().setFileAsker([this](RosterMenu::FilePurpose) { return filePath_; });
    }

    RosterMenu& roster() { return program().rosterMenu(); }
    // The roster as the program holds it in memory, which can differ from the file until the
    // program reads it again.
    const Roster& kept() { return roster().roster(); }

    // The name has to be queued before the trigger, because the question is answered while the
    // action runs. One name is queued, so a keep that asks twice fails in the name asker.
    void keep(int fighterNumber, const QString& name) {
        names_.push_back(name);
        roster().keepAction(fighterNumber).trigger();
    }

    // The items of a submenu "Kämpfer n einsetzen" as the menu shows them when it opens.
    QList<QAction*> insertItems(int fighterNumber) {
        // Emitting the signal makes the program refresh its submenus as on a real opening, without
        // a popup that would have to be closed. This counts as a use of the roster, so it also
        // reads the file.
        emit roster().menu().aboutToShow();
        return roster().insertMenu(fighterNumber).actions();
    }

    // Matches the caption as the menu shows it, so a name with an ampersand, shown as "&&", would
    // not be found by its plain spelling. It returns right after the trigger and does not touch
    // the item list again.
    void insert(int fighterNumber, const QString& name) {
        for (QAction* item : insertItems(fighterNumber)) {
            if (item->text() == name) {
                item->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << name.toStdString();
    }

    // Reads either panel into the same shape, so that shown(1) == shown(2) means the panels agree.
    // The edit fields are listed by meaning, not by number: fighter 2's Edit16 comes before Edit15
    // because it is the counterpart of Edit1.
    PanelShown shown(int fighterNumber) {
        const bool one = fighterNumber == 1;
        PanelShown panel;
        for (const char* name :
             one ? std::array{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"}
                 : std::array{"Edit16", "Edit15", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"})
            panel.texts << control<QLineEdit>(name)->text();
        const auto selected = control<QListWidget>(one ? "ListBox1" : "ListBox2")->selectedItems();
        panel.weapon = selected.isEmpty()
                           ? -1
                           : control<QListWidget>(one ? "ListBox1" : "ListBox2")->row(selected[0]);
        panel.armourClass = control<QComboBox>(one ? "ComboBox1" : "ComboBox2")->currentIndex();
        panel.protection = control<QComboBox>(one ? "ComboBox3" : "ComboBox4")->currentIndex();
        panel.alternative = control<QCheckBox>(one ? "CheckBox1" : "CheckBox2")->isChecked();
        // isVisibleTo asks whether the box would be visible with the window shown, so the result
        // does not depend on the window being on screen.
        panel.protectionsVisible =
            control<QComboBox>(one ? "ComboBox3" : "ComboBox4")->isVisibleTo(&window());
        panel.damage = labelText(one ? "Label11" : "Label41");
        return panel;
    }

    // Fighter 1: odd values, the Streitaxt, armour class and protection both chosen.
    void fillFighter1() {
        // This only fills the panel. The session keeps its old values until the test clicks
        // Button2.
        type("Edit1", "40");
        type("Edit2", "33");
        type("Edit3", "14");
        type("Edit4", "12");
        type("Edit5", "71");
        type("Edit6", "45");
        type("Edit7", "60");
        chooseWeapon("ListBox1", "Streitaxt");
        chooseArmour("ComboBox1", "Kettenrüstung");
        toggle("CheckBox1");
        chooseArmour("ComboBox3", "5");
    }

    MessageBoxRecorder recorder_;
    std::deque<std::optional<QString>> names_;
    QStringList asked_;
    QTemporaryDir folder_;
    QString filePath_;
};

TEST_F(RosterTest, KampferMenuHoldsItsItemsAndTouchesNoFileUntilUsed) {
    const QList<QAction*> menus = window().menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[2]->menu(), &roster().menu());
    QStringList items;
    for (QAction* action : roster().menu().actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Kämpfer 1 merken…", "Kämpfer 2 merken…", "Kämpfer 1 einsetzen",
                                  "Kämpfer 2 einsetzen", "-", "Kämpferliste…"}));

    // A fight played without the roster neither reads nor writes it.
    click("Button2");
    // Button2 and Button5 take over the two fighters, Button1 plays a round. The checks on the
    // store have to come before insertItems below, since opening the menu is itself a first use.
    click("Button5");
    click("Button1");
    EXPECT_FALSE(roster().store().loaded());
    EXPECT_FALSE(QFile::exists(RosterStore::defaultPath()));

    // Opened with nothing kept, each submenu says so.
    for (int fighter = 1; fighter <= 2; ++fighter) {
        const QList<QAction*> empty = insertItems(fighter);
        ASSERT_EQ(empty.size(), 1);
        EXPECT_EQ(empty[0]->text(), "Keine Kämpfer gemerkt");
        EXPECT_FALSE(empty[0]->isEnabled());
    }
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(RosterTest, AKeptFighterFillsTheOtherPanelAsTypingWouldAndIsTakenOver) {
    fillFighter1();
    click("Button2");
    // Taken before any round, so it holds full values. The later comparison with fighter2 covers
    // the whole state, not just the fields typed.
    const FighterState applied = window().session().fighter1;
    keep(1, QStringLiteral("  Alrik der Ältere "));
    EXPECT_EQ(asked_, QStringList{"Kämpfer 1 merken | "});
    ASSERT_EQ(kept().size(), 1U);
    EXPECT_EQ(kept().fighters()[0].name, "Alrik der Ältere") << "trimmed";
    const QByteArray file = contents(RosterStore::defaultPath());
    // The umlaut stands in the file as plain UTF-8, not as an escape sequence.
    EXPECT_TRUE(file.contains("\"name\": \"Alrik der Ältere\""));

    // Fighter 2's panel is different in everything; the insertion replaces all of it.
    type("Edit16", "1");
    chooseWeapon("ListBox2", "Dolch");
    chooseArmour("ComboBox2", "Lederrüstung");
    // Fighter 2's other values are taken over first, so the insertion has to replace the session's
    // state as well as the panel. No click on Button5 follows it: the insertion takes over by
    // itself.
    click("Button5");
    insert(2, QStringLiteral("Alrik der Ältere"));
    EXPECT_EQ(shown(2), shown(1));
    EXPECT_EQ(labelText("Label41"), "1W6+1");
    EXPECT_EQ(window().session().fighter2, applied);
    EXPECT_TRUE(window().takenOver(2));
    EXPECT_TRUE(recorder_.boxes.empty());

    // A fight wounds the fighters; the roster is not touched, and the kept fighter comes
    // back with full values.
    for (int round = 0;
         round < 100 && window().session().fighter1.lp == 40 && control("Button1")->isEnabled();
         ++round)
        click("Button1");
    // Guards the checks below: the loop also ends after 100 rounds or when Button1 is disabled,
    // and with an unwounded fighter the return to 40 would prove nothing.
    ASSERT_NE(window().session().fighter1.lp, 40);
    insert(1, QStringLiteral("Alrik der Ältere"));
    EXPECT_EQ(window().session().fighter1.lp, 40);
    EXPECT_EQ(window().session().fighter1.ap, 33);
    EXPECT_EQ(contents(RosterStore::defaultPath()), file);
}

TEST_F(RosterTest, AKeptNameAsksBeforeItIsReplacedAndABadNameIsAskedAgain) {
    keep(1, QStringLiteral("Alrik"));
    // Typed but not taken over. Keeping reads the panel's texts, not the session, which is why
    // "99" arrives in the roster below without a click on Button2.
    type("Edit1", "99");
    recorder_.answer = mb::IdNo;
    keep(1, QStringLiteral("Alrik"));
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0],
              (ShownBox{"„Alrik“ ist schon gemerkt. Ersetzen?", "Kämpferliste", mb::YesNo}));
    EXPECT_EQ(kept().find("Alrik")->numberTexts[0], "15");
    recorder_.answer = mb::IdYes;
    keep(1, QStringLiteral("Alrik"));
    EXPECT_EQ(kept().find("Alrik")->numberTexts[0], "99");
    ASSERT_EQ(kept().size(), 1U);

    // "Müller" typed with a combining diaeresis is the Müller kept.
    keep(1, QStringLiteral("Müller"));
    recorder_.boxes.clear();
    recorder_.answer = mb::IdNo;
    // The two escaped bytes are the UTF-8 form of the combining mark; the escape ends there
    // because "l" is no hex digit. The box then shows the spelling already kept, not the one
    // typed.
    keep(1, QString::fromUtf8("Mu\xCC\x88ller"));
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0].text, "„Müller“ ist schon gemerkt. Ersetzen?");
    ASSERT_EQ(kept().size(), 2U);

    // An empty name and one with a control character are refused with the reason, and the
    // name is asked again with what was typed; a cancel keeps nothing.
    recorder_.boxes.clear();
    asked_.clear();
    // Three questions but two boxes: each refused name gives a box and a new question prefilled
    // with the raw, untrimmed text, while the cancel ends it silently. The action is triggered
    // directly because keep() would queue a fourth name that nobody takes.
    names_ = {QStringLiteral("   "), QStringLiteral("Bert\tder Zweite"), std::nullopt};
    roster().keepAction(2).trigger();
    EXPECT_EQ(asked_, (QStringList{"Kämpfer 2 merken | ", "Kämpfer 2 merken |    ",
                                   "Kämpfer 2 merken | Bert\tder Zweite"}));
    ASSERT_EQ(recorder_.boxes.size(), 2U);
    EXPECT_EQ(recorder_.boxes[0], (ShownBox{"Der Name ist leer.", "Fehler", mb::OkCancel}));
    EXPECT_EQ(recorder_.boxes[1],
              (ShownBox{"Der Name enthält ein Steuerzeichen.", "Fehler", mb::OkCancel}));
    EXPECT_EQ(kept().size(), 2U);
}

TEST_F(RosterTest, SubmenusListTheNamesInGermanOrderWhateverTheLocale) {
    for (const char* name : {"Zoe", "Öl", "Bert", "Ork 10", "anna", "Ärger", "Ork 2", "A&B"})
        keep(1, QString::fromUtf8(name));
    // Neither the order of keeping nor code point order: case is ignored, umlauts stand with their
    // base letter, and digits compare as numbers, so "Ork 2" comes before "Ork 10".
    const QStringList expected{"A&B", "anna", "Ärger", "Bert", "Öl", "Ork 2", "Ork 10", "Zoe"};
    for (int fighter = 1; fighter <= 2; ++fighter) {
        QStringList shownNames;
        for (QAction* item : insertItems(fighter))
            shownNames << item->text();
        QStringList captions = expected;
        captions[0] = "A&&B"; // a menu shows "&&" as one ampersand
        EXPECT_EQ(shownNames, captions);
    }
    roster().listAction().trigger();
    // The list window is no menu, so it shows "A&B" with its single ampersand.
    EXPECT_EQ(roster().listWindow().shownNames(), expected);
}

TEST_F(RosterTest, AMultiModeWeaponIsInsertedWithItsKeptModeAndNoDialog) {
    chooseWeapon("ListBox1", "Lanze");
    click("Button2");
    AttackModeDialog& lanze1 = program().Form(3);
    QTest::mouseClick(lanze1.findChild<QRadioButton*>("RadioButton3"), Qt::LeftButton);
    QTest::mouseClick(lanze1.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    ASSERT_EQ(labelText("Label11"), "3W6+3");
    keep(1, QStringLiteral("Lanzenreiter"));
    // Modes count from 0, so RadioButton3 is mode 2, the one with 3W6+3.
    EXPECT_EQ(kept().find("Lanzenreiter")->attackMode, 2);

    // Fighter 2's Lanze dialog had another mode; the insertion takes the kept one, asks nothing
    // and leaves the dialog closed with the kept mode chosen.
    chooseWeapon("ListBox2", "Lanze");
    click("Button5");
    AttackModeDialog& lanze2 = program().Form(12);
    QTest::mouseClick(lanze2.findChild<QRadioButton*>("RadioButton1"), Qt::LeftButton);
    QTest::mouseClick(lanze2.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    ASSERT_EQ(labelText("Label41"), "1W6");
    insert(2, QStringLiteral("Lanzenreiter"));
    EXPECT_EQ(labelText("Label41"), "3W6+3");
    EXPECT_FALSE(lanze2.isVisible());
    EXPECT_EQ(modeDialog(12).selected, 2);
    EXPECT_TRUE(lanze2.findChild<QRadioButton*>("RadioButton3")->isChecked());

    // Kept before any mode was chosen, the weapon asks as "Werte übernehmen" does.
    chooseWeapon("ListBox1", "Glefe");
    // Kept without a click on Button2, so no mode dialog has run for the Glefe and the kept mode
    // is empty rather than 0.
    keep(1, QStringLiteral("Glefner"));
    EXPECT_EQ(kept().find("Glefner")->attackMode, std::nullopt);
    insert(2, QStringLiteral("Glefner"));
    EXPECT_TRUE(program().Form(17).isVisible());
    // Still the Lanze's damage from the insertion before: while the dialog waits for a mode, the
    // label is not yet changed.
    EXPECT_EQ(labelText("Label41"), "3W6+3");
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(RosterTest, AKeptFighterFollowsTheTakeOverRulesOfTypedValues) {
    // The file was edited by hand: Stärke too low for the Lanze, and no number for Geschick.
    keep(1, QStringLiteral("Schwach"));
    QByteArray text = contents(RosterStore::defaultPath());
    text.replace("\"st\": \"70\"", "\"st\": \"10\"");
    // 55 differs from the panel's initial 70 on purpose of the last check: after "Unfertig" fails
    // on this field, a 55 in the session can only come from this fighter's take-over.
    text.replace("\"gs\": \"70\"", "\"gs\": \"55\"");
    text.replace("\"waffe\": null", "\"waffe\": \"Lanze (1W6/2W6+2/3W6+3)\"");
    write(RosterStore::defaultPath(), text);
    keep(1, QStringLiteral("Unfertig")); // reads the file again, so both are known now
    text = contents(RosterStore::defaultPath());
    const qsizetype second = text.indexOf("\"name\": \"Unfertig\"");
    ASSERT_GT(second, 0);
    // The search starts at the second fighter's name so that his field is the one changed. 10 is
    // the length of the replaced text, quotes, colon and space included.
    text.replace(text.indexOf("\"gs\": \"70\"", second), 10, "\"gs\": \"abc\"");
    write(RosterStore::defaultPath(), text);
    roster().followFile(); // reads the file again

    insert(2, QStringLiteral("Schwach"));
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0], (ShownBox{"Sie haben nicht die erforderlichen Basiseigenschaften",
                                            "Fehler", mb::OkCancel}));
    // Too little strength costs the weapon's damage but does not stop the take-over: the numbers
    // are stored, 10 and 55.
    EXPECT_EQ(labelText("Label41"), "0");
    EXPECT_EQ(window().session().fighter2.strength, 10);
    EXPECT_EQ(window().session().fighter2.dexterity, 55);

    insert(2, QStringLiteral("Unfertig"));
    ASSERT_EQ(recorder_.boxes.size(), 2U);
    EXPECT_EQ(recorder_.boxes[1].text, "'abc' ist kein gültiger Integerwert.");
    EXPECT_EQ(window().session().fighter2.strength, 70) << "stored before the faulty field";
    EXPECT_EQ(window().session().fighter2.dexterity, 55) << "kept from the take-over before";
}

TEST_F(RosterTest, TheListWindowRenamesAndDeletesAndFollowsTheRoster) {
    keep(1, QStringLiteral("Alrik"));
    keep(2, QStringLiteral("Bert"));
    roster().listAction().trigger();
    RosterWindow& list = roster().listWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_FALSE(list.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(list.parentWidget(), &window());
    EXPECT_EQ(list.windowTitle(), "Kämpferliste");
    auto* rename = list.findChild<QPushButton*>("Umbenennen");
    auto* remove = list.findChild<QPushButton*>("Loeschen");
    EXPECT_FALSE(rename->isEnabled()) << "nothing chosen yet";
    EXPECT_FALSE(remove->isEnabled());
    auto* table = list.findChild<QTableWidget*>("Kaempfertabelle");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), "15");
    EXPECT_EQ(table->horizontalHeaderItem(6)->text(), "Waffe");

    // A name another fighter has is refused and asked again.
    ASSERT_TRUE(list.choose("Alrik"));
    // The first answer is refused because another fighter has it, the second is accepted. The
    // second question is prefilled with the refused "Bert", not with the old name "Alrik".
    names_ = {QStringLiteral("Bert"), QStringLiteral("Carla")};
    QTest::mouseClick(rename, Qt::LeftButton);
    EXPECT_EQ(asked_.last(), "„Alrik“ umbenennen | Bert");
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0].text, "„Bert“ heißt schon ein anderer Kämpfer.");
    EXPECT_EQ(list.shownNames(), (QStringList{"Bert", "Carla"}));
    EXPECT_EQ(list.chosenName(), "Carla") << "the renamed fighter stays chosen";
    EXPECT_TRUE(contents(RosterStore::defaultPath()).contains("\"name\": \"Carla\""));

    // "Löschen" asks first.
    recorder_.answer = mb::IdNo;
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(recorder_.boxes.back(),
              (ShownBox{"„Carla“ aus der Kämpferliste löschen?", "Kämpferliste", mb::YesNo}));
    EXPECT_EQ(kept().size(), 2U);
    recorder_.answer = mb::IdYes;
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(list.shownNames(), QStringList{"Bert"});
    // The deleted fighter was the chosen one. The choice does not pass to the remaining row, so a
    // second click on the button cannot delete Bert.
    EXPECT_EQ(list.chosenName(), "");
    EXPECT_FALSE(remove->isEnabled());
    QStringList items;
    for (QAction* item : insertItems(1))
        items << item->text();
    EXPECT_EQ(items, QStringList{"Bert"});

    // The main window still takes clicks while the list is open.
    click("Button1");
    EXPECT_EQ(labelText("Label64"), "Es ist die 1 Runde des Kampfes");
    list.close();
}

TEST_F(RosterTest, ExportWritesTheRosterFormatAndImportAddsAskingForKnownNames) {
    keep(1, QStringLiteral("Alrik"));
    type("Edit1", "20");
    keep(1, QStringLiteral("Bert"));
    // Given without a suffix; the export adds ".json", as the next check on the file shows.
    filePath_ = folder_.filePath(QStringLiteral("gruppe"));
    ASSERT_TRUE(roster().exportRoster());
    const QString exported = filePath_ + ".json";
    EXPECT_EQ(contents(exported), contents(RosterStore::defaultPath()));

    // The file now holds another Alrik and a new Dora; the roster keeps its own Alrik.
    QByteArray text = contents(exported);
    // Edits the export into one clash and one newcomer: Alrik's "15" becomes "77", while the
    // former Bert becomes Dora and keeps his "20". The import therefore asks once, for Alrik, and
    // adds Dora without a question, giving three fighters with the untouched Bert.
    text.replace("\"name\": \"Bert\"", "\"name\": \"Dora\"");
    text.replace("\"lp\": \"15\"", "\"lp\": \"77\"");
    write(exported, text);
    filePath_ = exported;
    recorder_.answer = mb::IdNo;
    ASSERT_TRUE(roster().importRoster());
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0],
              (ShownBox{"„Alrik“ ist schon in der Kämpferliste. Durch den Kämpfer aus der Datei "
                        "ersetzen?",
                        "Kämpferliste", mb::YesNo}));
    ASSERT_EQ(kept().size(), 3U);
    EXPECT_EQ(kept().find("Alrik")->numberTexts[0], "15");
    EXPECT_EQ(kept().find("Dora")->numberTexts[0], "20");
    recorder_.answer = mb::IdYes;
    ASSERT_TRUE(roster().importRoster());
    EXPECT_EQ(kept().find("Alrik")->numberTexts[0], "77");
    const auto onDisk = readRoster(contents(RosterStore::defaultPath()).toStdString());
    ASSERT_TRUE(std::holds_alternative<Roster>(onDisk));
    // The file is parsed again and compared with memory, so an import that changed just one of the
    // two would fail here.
    EXPECT_EQ(std::get<Roster>(onDisk), kept());

    // A file that is no roster changes nothing.
    recorder_.boxes.clear();
    const QByteArray before = contents(RosterStore::defaultPath());
    // Well-formed JSON with a different format name, so the refusal has to come from the content
    // check and not from the parser.
    write(exported, "{\"format\": \"Kampfgenerator-Kampf\"}");
    EXPECT_FALSE(roster().importRoster());
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0].caption, "Fehler");
    EXPECT_TRUE(recorder_.boxes[0].text.startsWith(
        "Die Datei „" + QDir::toNativeSeparators(exported) + "“ kann nicht importiert werden."));
    EXPECT_EQ(contents(RosterStore::defaultPath()), before);
}

TEST_F(RosterTest, ADamagedRosterFileIsSetAsideAtFirstUseAndTheRosterStartsEmpty) {
    const QByteArray damaged = "{\"format\": \"Kampfgenerator-Kämpferliste\", \"version\": 1, ";
    QDir().mkpath(QFileInfo(RosterStore::defaultPath()).absolutePath());
    write(RosterStore::defaultPath(), damaged);
    // The first use is opening the menu; the box waits until the menu has closed.
    const QList<QAction*> items = insertItems(1);
    EXPECT_TRUE(recorder_.boxes.empty());
    // Waits at most 500 times 10 ms, about five seconds, and lets events run meanwhile; the box is
    // shown from the event loop, not from within the menu's signal.
    for (int wait = 0; wait < 500 && recorder_.boxes.empty(); ++wait)
        QTest::qWait(10);
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "Keine Kämpfer gemerkt");
    EXPECT_EQ(recorder_.boxes[0].caption, "Fehler");

    const QFileInfo file(RosterStore::defaultPath());
    const QStringList aside =
        file.dir().entryList({QStringLiteral("kaempferliste.beschaedigt-*.json")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(contents(file.dir().filePath(aside[0])), damaged) << "kept as it was";
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(recorder_.boxes[0].text.contains("kein gültiges JSON"));
    EXPECT_TRUE(recorder_.boxes[0].text.contains("„" + aside[0] + "“"));

    // The roster starts empty and works; no second box.
    keep(1, QStringLiteral("Alrik"));
    EXPECT_EQ(kept().size(), 1U);
    EXPECT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(contents(file.dir().filePath(aside[0])), damaged);
}

TEST_F(RosterTest, AFileDamagedAgainIsSetAsideWithoutReplacingTheFirst) {
    const QFileInfo file(RosterStore::defaultPath());
    QDir().mkpath(file.absolutePath());
    write(file.filePath(), "kaputt 1");
    keep(1, QStringLiteral("Alrik")); // the first use is keeping: the box comes at once
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(kept().size(), 1U);
    write(file.filePath(), "kaputt 2");
    keep(1, QStringLiteral("Bert"));
    ASSERT_EQ(recorder_.boxes.size(), 2U);
    // The roster as this program knew it goes on, with the new fighter.
    EXPECT_EQ(kept().size(), 2U);
    // This local list hides the fixture's kept() from here on, so the check of the roster's size
    // has to stand above it.
    QStringList kept;
    for (const QString& name : file.dir().entryList(
             {QStringLiteral("kaempferliste.beschaedigt-*.json")}, QDir::Files, QDir::Name))
        kept << QString::fromUtf8(contents(file.dir().filePath(name)));
    // The directory listing is ordered by file name, which need not follow the order of the
    // damage, so the contents are sorted before comparing.
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"kaputt 1", "kaputt 2"}));
}

TEST_F(RosterTest, ChangesOfAnotherRunningProgramAreKept) {
    keep(1, QStringLiteral("Alrik"));
    // Another program keeps Dora meanwhile.
    Roster other = std::get<Roster>(readRoster(contents(RosterStore::defaultPath()).toStdString()));
    // A copy of Alrik under a new name, which gives a complete fighter without filling each field.
    KeptFighter dora = other.fighters()[0];
    dora.name = "Dora";
    other.keep(dora);
    write(RosterStore::defaultPath(), QByteArray::fromStdString(writeRoster(other)));
    keep(2, QStringLiteral("Bert"));
    EXPECT_EQ(kept().size(), 3U);
    EXPECT_NE(kept().find("Dora"), nullptr);
    EXPECT_TRUE(contents(RosterStore::defaultPath()).contains("\"name\": \"Dora\""));

    // Another program keeps Emil: the submenus list him the next time the menu opens, before
    // this program changes the roster itself.
    other = std::get<Roster>(readRoster(contents(RosterStore::defaultPath()).toStdString()));
    dora.name = "Emil";
    other.keep(dora);
    write(RosterStore::defaultPath(), QByteArray::fromStdString(writeRoster(other)));
    QStringList items;
    for (QAction* item : insertItems(2))
        items << item->text();
    EXPECT_EQ(items, (QStringList{"Alrik", "Bert", "Dora", "Emil"}));
    // Changes made by another program are picked up silently; a box is not part of following the
    // file.
    EXPECT_TRUE(recorder_.boxes.empty());
}

} // namespace
} // namespace kampf::test
