// Fight files in the window: saving and opening mid-fight, bad files, the copy of an unsaved
// fight, the menu items and the file name line.
#include "app/fight_files.h"

#include "platform/message_box.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <ostream>
#include <vector>

namespace kampf::test {
namespace {

// Everything the user can see or the next round can feel: the fight file's contents plus what
// every control of the main window and every attack-mode dialog shows.
struct Snapshot {
    SavedFight fight;
    QStringList controls;
    QString currentFile;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
    // A failure lists the controls as text rather than the object's bytes.
    friend void PrintTo(const Snapshot& shot, std::ostream* out) {
        *out << shot.currentFile.toStdString() << "\n" << shot.controls.join('\n').toStdString();
    }
};

Snapshot snapshot(Program& program) {
    EXPECT_TRUE(waitForForecast(program));
    Snapshot shot{program.captureFight(), {}, program.fightFiles().currentFile()};
    TForm1& window = program.Form1();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The dialogs follow, in their own order: they are built after the window's first frame.
        if (widget->window() != &window)
            continue;
        QString state = widget->objectName() +
                        (widget->isVisibleTo(&window) ? " shown" : " hidden") +
                        (widget->isEnabled() ? " on " : " off ");
        if (auto* label = qobject_cast<QLabel*>(widget))
            state += label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            state += edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            state += QString::number(combo->currentIndex()) + " " + combo->currentText();
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            state += box->isChecked() ? "ticked" : "clear";
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            for (QListWidgetItem* item : list->selectedItems())
                state += item->text();
        shot.controls << state;
    }
    for (int form = 2; form <= 19; ++form) {
        const AttackModeDialog& dialog = program.Form(form);
        QString state = dialog.objectName() + (dialog.isVisible() ? " shown" : " hidden");
        for (const QRadioButton* mode : dialog.findChildren<QRadioButton*>())
            state += mode->isChecked() ? " x" : " -";
        shot.controls << state;
    }
    return shot;
}

// The event panel and the round line: what a round shows.
QStringList eventPanel(TForm1& window) {
    QStringList shown;
    for (const char* name : kReportLabels)
        shown << window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    shown << window.findChild<QLabel*>(QStringLiteral("Label64"))->text();
    return shown;
}

// The copies of unsaved fights on disk, by name.
QStringList copiesOnDisk() {
    return QDir(QFileInfo(FightFiles::recoveryPath()).absolutePath())
        .entryList({"letzter-kampf*.kampf"}, QDir::Files, QDir::Name);
}

// Whether the copy of an unsaved fight is on disk once `program` has written what it has.
bool copyKept(Program& program) {
    program.fightFiles().flushRecoveryCopy();
    return QFile::exists(FightFiles::recoveryPath());
}

class FightFileTest : public ProgramTest {
protected:
    void SetUp() override {
        // Tests share the temporary home of the test run; each starts without a copy or list.
        const QDir copies(QFileInfo(FightFiles::recoveryPath()).absolutePath());
        for (const QString& copy : copiesOnDisk())
            QFile::remove(copies.filePath(copy));
        QSettings(QStringLiteral("kampfgenerator"), QStringLiteral("kampfgenerator")).clear();
        ProgramTest::SetUp();
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

    // Fighter 1 with the Lanze in its third mode and the protection list, fighter 2 with a
    // short sword and an armour class; then `rounds` rounds.
    void playMidFight(int fighter2Lp, int rounds) {
        type("Edit1", "40");
        type("Edit3", "14");
        chooseWeapon("ListBox1", "Lanze");
        toggle("CheckBox1");
        chooseArmour("ComboBox3", "2");
        click("Button2");
        AttackModeDialog& lanze = program().Form(3);
        QTest::mouseClick(lanze.findChild<QRadioButton*>("RadioButton3"), Qt::LeftButton);
        QTest::mouseClick(lanze.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        type("Edit16", QString::number(fighter2Lp));
        type("Edit17", "12");
        chooseWeapon("ListBox2", "Kurzschwert");
        chooseArmour("ComboBox2", "Lederrüstung");
        click("Button5");
        type("Edit4", "noch offen");
        for (int round = 0; round < rounds && control("Button1")->isEnabled(); ++round)
            click("Button1");
    }

    MessageBoxRecorder recorder_;
    QTemporaryDir folder_;
};

TEST_F(FightFileTest, AFightOpenedAgainPlaysTheRoundThatWouldHaveComeNext) {
    playMidFight(40, 3);
    ASSERT_EQ(labelText("Label11"), "3W6+3");
    ASSERT_TRUE(program().fightFiles().saveTo(path("abend.kampf")));
    const Snapshot saved = snapshot(program());
    click("Button1");
    const QStringList nextRound = eventPanel(window());

    Program later;
    later.Form1().show();
    ASSERT_TRUE(later.fightFiles().open(path("abend.kampf")));
    EXPECT_EQ(snapshot(later), saved);
    EXPECT_TRUE(later.Form(3).findChild<QRadioButton*>("RadioButton3")->isChecked());
    QTest::mouseClick(later.Form1().findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(eventPanel(later.Form1()), nextRound);
    EXPECT_EQ(later.session(), program().session());
}

TEST_F(FightFileTest, ANewFightOrAnOpenedFileTakenBackPutsTheFightBeforeItBackWhole) {
    auto* takeBack = window().findChild<QAction*>("LetzteRundezurcknehmen1");
    playMidFight(40, 3);
    ASSERT_TRUE(program().fightFiles().saveTo(path("abend.kampf")));
    click("Button1"); // round 4, not saved
    // The round that comes next, seen once and taken back.
    click("Button1");
    const QStringList nextRound = eventPanel(window());
    takeBack->trigger();
    const Snapshot before = snapshot(program());
    ASSERT_EQ(before.currentFile, path("abend.kampf"));

    // "Neu" asks nothing; the step back is named after it, also behind a round of the new fight.
    window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
    EXPECT_TRUE(recorder_.boxes.empty());
    EXPECT_EQ(program().fightFiles().currentFile(), "");
    EXPECT_EQ(takeBack->text(), "Neuen Kampf zurücknehmen");
    EXPECT_TRUE(takeBack->isEnabled());
    click("Button1");
    EXPECT_EQ(takeBack->text(), "Letzte Runde zurücknehmen");
    takeBack->trigger();
    EXPECT_EQ(takeBack->text(), "Neuen Kampf zurücknehmen");
    takeBack->trigger();
    EXPECT_EQ(snapshot(program()), before);
    EXPECT_TRUE(copyKept(program())) << "round 4 is still only in the copy";
    EXPECT_EQ(takeBack->text(), "Letzte Runde zurücknehmen");

    // An opened file, through the menu, is taken back the same way.
    program().fightFiles().setFileNameAsker(
        [this](FightFiles::Purpose) { return path("abend.kampf"); });
    window().findChild<QAction*>("KampfOeffnen1")->trigger();
    EXPECT_EQ(window().history().rounds().size(), 3U);
    EXPECT_EQ(takeBack->text(), "Öffnen zurücknehmen");
    takeBack->trigger();
    EXPECT_EQ(snapshot(program()), before);
    EXPECT_TRUE(copyKept(program()));

    // The generator came back too: the next round is the one that would have come.
    click("Button1");
    EXPECT_EQ(eventPanel(window()), nextRound);
    // Down to the first round and no further: the fight before the first "Neu" was the start.
    while (takeBack->isEnabled())
        takeBack->trigger();
    EXPECT_EQ(window().history().rounds().size(), 0U);
}

TEST_F(FightFileTest, ARestoredFightFromAFileNamesItAndSavesThere) {
    playMidFight(40, 1);
    ASSERT_TRUE(program().fightFiles().saveTo(path("abend.kampf")));
    click("Button1"); // unsaved: the copy holds round 2
    ASSERT_TRUE(copyKept(program()));
    const SavedFight unsaved = program().captureFight();

    recorder_.answer = mb::IdYes;
    Program next;
    next.start();
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(next.fightFiles().currentFile(), QFileInfo(path("abend.kampf")).absoluteFilePath());
    EXPECT_EQ(next.Form1().findChild<QLabel*>("KampfDatei1")->text(), "Datei: abend.kampf");
    next.fightFiles().setFileNameAsker([](FightFiles::Purpose) {
        ADD_FAILURE() << "Strg+S asked for a file";
        return QString();
    });
    next.Form1().findChild<QAction*>("KampfSpeichern1")->trigger();
    QFile saved(path("abend.kampf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), writeFightFile(unsaved));
    EXPECT_FALSE(copyKept(next));
}

TEST_F(FightFileTest, AnEndedFightOpensWithItsRoundButtonOffAndItsRoundsToTakeBack) {
    playMidFight(5, 50);
    ASSERT_FALSE(control("Button1")->isEnabled()) << "fighter 2 should have lost";
    ASSERT_TRUE(program().fightFiles().saveTo(path("ende.kampf")));
    const Snapshot saved = snapshot(program());

    // Started with the file, as a file manager starts the program: the opened fight is where
    // the program starts from, so its newest round is the newest step to take back.
    ASSERT_FALSE(copyKept(program())) << "the saved fight left no copy to offer";
    Program later;
    later.start(path("ende.kampf"));
    EXPECT_EQ(snapshot(later), saved);
    EXPECT_FALSE(later.Form1().findChild<QPushButton*>("Button1")->isEnabled());

    // Both take the losing round back and play it again: the same round comes.
    program().fightMenu().takeBack();
    later.fightMenu().takeBack();
    EXPECT_EQ(snapshot(later), snapshot(program()));
    click("Button1");
    QTest::mouseClick(later.Form1().findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(eventPanel(later.Form1()), eventPanel(window()));
    EXPECT_FALSE(later.Form1().findChild<QPushButton*>("Button1")->isEnabled());
}

TEST_F(FightFileTest, OpeningFreshFromAnotherFightPutsBackNoModeAndNoSelection) {
    ASSERT_TRUE(program().fightFiles().saveTo(path("leer.kampf")));
    const Snapshot fresh = snapshot(program());
    playMidFight(40, 2);
    ASSERT_TRUE(program().fightFiles().open(path("leer.kampf")));
    EXPECT_EQ(snapshot(program()), fresh);
    EXPECT_FALSE(modeDialog(3).selected.has_value());
    for (QRadioButton* radio : program().Form(3).findChildren<QRadioButton*>())
        EXPECT_FALSE(radio->isChecked());
    // "OK" in the Lanze dialog now writes nothing, as in a dialog never used.
    QTest::mouseClick(program().Form(3).findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(labelText("Label11"), "0");
}

TEST_F(FightFileTest, ABadFileIsAnErrorBoxAndChangesNothing) {
    playMidFight(40, 2);
    ASSERT_TRUE(program().fightFiles().saveTo(path("gut.kampf")));
    QFile good(path("gut.kampf"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(good.readAll());
    click("Button1"); // the fight moves on past the file
    const auto edited = [&](const QString& from, const QString& to) {
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        return QString(text).replace(text.indexOf(from), from.size(), to);
    };
    struct Case {
        const char* name;
        QString content;
        QString reason;
    };
    const std::vector<Case> cases{
        {"kein-json.kampf", QStringLiteral("Kampf vom Dienstag"), "kein gültiges JSON"},
        {"version.kampf", edited("\"version\": 2", "\"version\": 4"),
         "Formatversion 4; dieses Programm liest die Versionen 1 bis 3. Sie wurde mit einer "
         "neueren Ausgabe des Kampfgenerators gespeichert, die sie öffnen kann."},
        // The first round said to come from the table: the second no longer draws its faces.
        {"runde.kampf", edited("\"Z ", "\"T "),
         "Runde 2 (Feld „runden[2]“) hat Würfe, die der Zufallsgenerator an dieser Stelle nicht"},
        {"fehlt.kampf", edited("\"runden\"", "\"rundn\""), "Das Feld „runden“ fehlt."},
        {"zahl.kampf", edited("\"runde\": 2", "\"runde\": 2147483648"),
         "„kampf.runde“ liegt außerhalb"},
        {"waffe.kampf", edited("Kurzschwert (1W6)", "Langmesser (1W6)"), "keine Waffe"},
        {"code.kampf", edited("\"schadenscode\": \"1W6\"", "\"schadenscode\": \"1W7\""),
         "„kaempfer2.schadenscode“ muss 0 oder ein Schadenscode"},
        {"modus.kampf", edited("\"Lanze\": 3", "\"Lanze\": 4"), "von 1 bis 3 sein, nicht 4"},
    };
    recorder_.boxes.clear();
    const Snapshot before = snapshot(program());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content.toUtf8());
        file.close();
        EXPECT_FALSE(program().fightFiles().open(path(c.name)));
        ASSERT_EQ(recorder_.boxes.size(), 1U);
        EXPECT_EQ(recorder_.boxes[0].caption, "Fehler");
        EXPECT_EQ(recorder_.boxes[0].flags, mb::OkCancel);
        EXPECT_TRUE(recorder_.boxes[0].text.contains(QDir::toNativeSeparators(path(c.name))));
        EXPECT_TRUE(recorder_.boxes[0].text.contains(c.reason))
            << recorder_.boxes[0].text.toStdString();
        EXPECT_EQ(snapshot(program()), before);
        recorder_.boxes.clear();
    }
    EXPECT_FALSE(program().fightFiles().open(path("gibt-es-nicht.kampf")));
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(snapshot(program()), before);
    EXPECT_EQ(program().fightFiles().recentFiles(),
              QStringList{QFileInfo(path("gut.kampf")).absoluteFilePath()});
}

TEST_F(FightFileTest, AWriteErrorIsABoxAndKeepsTheFightAndTheOldFile) {
    playMidFight(40, 1);
    const Snapshot before = snapshot(program());
    const QString nowhere = path("kein-ordner/kampf.kampf");
    EXPECT_FALSE(program().fightFiles().saveTo(nowhere));
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0].caption, "Fehler");
    EXPECT_TRUE(recorder_.boxes[0].text.startsWith(
        "Die Datei „" + QDir::toNativeSeparators(nowhere) + "“ kann nicht gespeichert werden."));
    EXPECT_EQ(snapshot(program()), before);
    EXPECT_TRUE(copyKept(program())) << "the fight is still unsaved";
}

TEST_F(FightFileTest, TheDateiMenuOffersOpenSaveSaveAsAndTheFourNewestFilesAboveEnde) {
    auto* menu = window().findChild<QMenu*>("Datei1");
    const auto items = [menu] {
        QStringList shown;
        for (QAction* action : menu->actions())
            if (action->isVisible())
                shown << (action->isSeparator()
                              ? "-"
                              : action->text() + " " + action->shortcut().toString());
        return shown;
    };
    EXPECT_EQ(items(), (QStringList{"Neu: Kampf 1 gegen 1 ", "Kampf öffnen… Ctrl+O",
                                    "Kampf speichern Ctrl+S", "Kampf speichern unter… Ctrl+Shift+S",
                                    "Ende "}));

    // "Kampf speichern" without a file asks for one and adds the suffix; then it asks no more.
    std::vector<FightFiles::Purpose> asked;
    program().fightFiles().setFileNameAsker([&](FightFiles::Purpose purpose) {
        asked.push_back(purpose);
        return path(QStringLiteral("kampf%1").arg(asked.size()));
    });
    window().findChild<QAction*>("KampfSpeichern1")->trigger();
    window().findChild<QAction*>("KampfSpeichern1")->trigger();
    EXPECT_EQ(asked, std::vector{FightFiles::Purpose::Save});
    EXPECT_EQ(program().fightFiles().currentFile(), path("kampf1.kampf"));
    EXPECT_EQ(labelText("KampfDatei1"), "Datei: kampf1.kampf");
    for (int i = 0; i < 4; ++i)
        window().findChild<QAction*>("KampfSpeichernUnter1")->trigger();
    EXPECT_EQ(items().mid(4, 6), (QStringList{"-", "&1 kampf5.kampf ", "&2 kampf4.kampf ",
                                              "&3 kampf3.kampf ", "&4 kampf2.kampf ", "-"}));

    // A recent file opens with its item; "Kampf öffnen…" asks for an existing one.
    window().findChild<QAction*>("LetzteDatei3")->trigger();
    EXPECT_EQ(program().fightFiles().currentFile(),
              QFileInfo(path("kampf3.kampf")).absoluteFilePath());
    window().findChild<QAction*>("KampfOeffnen1")->trigger();
    EXPECT_EQ(asked.back(), FightFiles::Purpose::Open);
    EXPECT_EQ(recorder_.boxes.size(), 1U) << "kampf6 does not exist";
    // A new fight belongs to no file, so "Kampf speichern" cannot overwrite the old one.
    window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
    EXPECT_EQ(program().fightFiles().currentFile(), "");
    EXPECT_EQ(labelText("KampfDatei1"), "");
}

TEST_F(FightFileTest, TheFileNameLineSitsInTheFreeAreaAndTakesNoFocus) {
    auto* line = control<QLabel>("KampfDatei1");
    EXPECT_EQ(line->geometry(), QRect(632, 626, 385, 16));
    EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(line->text(), "");
    EXPECT_TRUE(line->isVisible());
}

// A kept fighter is named above the forecast; a fight without a file is proposed under the
// names and today's date, and its file brings the names back.
TEST_F(FightFileTest, TheKeptFightersAreNamedInTheWindowInTheProposedNameAndInTheFile) {
    auto* names = control<QLabel>("KaempferNamen1");
    EXPECT_EQ(names->text(), "");
    EXPECT_EQ(names->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(QRect(632, 264, 386, 377).contains(names->geometry()));
    EXPECT_FALSE(names->geometry().intersects(control("Prognose")->geometry()));

    KeptFighter grimbold{"Grimbold", {"30", "15", "12", "10", "70", "70", "70"}, 3, 2, {}, false,
                         {}};
    program().act([&](Desk& desk) { return desk.insertFighter(1, grimbold); });
    const QString line = QStringLiteral("Es kämpfen Grimbold (Kämpfer 1) und Kämpfer 2.");
    EXPECT_EQ(names->text(), line);
    EXPECT_EQ(names->accessibleName(), line);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_TRUE(program().fightFiles().proposedSavePath().endsWith("/Grimbold gegen Kämpfer 2, " +
                                                                   today + ".kampf"))
        << program().fightFiles().proposedSavePath().toStdString();

    ASSERT_TRUE(program().fightFiles().saveTo(path("grimbold.kampf")));
    EXPECT_EQ(program().fightFiles().proposedSavePath(),
              QFileInfo(path("grimbold.kampf")).absoluteFilePath());
    window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
    EXPECT_EQ(names->text(), "");
    ASSERT_TRUE(program().fightFiles().open(path("grimbold.kampf")));
    EXPECT_EQ(names->text(), line);
}

// Drags `files` onto `target` and drops them there, as a file manager does; returns whether the
// window took the drag.
bool dropFiles(QWidget* target, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    data.setText(files.join('\n'));
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

// A file dropped anywhere on the window, a field too, opens as "Kampf öffnen…" opens it: a
// step to take back, a bad file an error box that changes nothing.
TEST_F(FightFileTest, AFightFileDroppedOntoTheWindowOpensAsKampfOeffnenWould) {
    playMidFight(40, 2);
    ASSERT_TRUE(program().fightFiles().saveTo(path("fallen.kampf")));
    const Snapshot saved = snapshot(program());
    window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
    const Snapshot fresh = snapshot(program());

    EXPECT_FALSE(dropFiles(control("Edit1"), {path("fallen.kampf"), path("fallen.kampf")}));
    ASSERT_TRUE(dropFiles(control("Edit1"), {path("fallen.kampf")}));
    EXPECT_EQ(snapshot(program()), saved);
    EXPECT_EQ(window().findChild<QAction*>("LetzteRundezurcknehmen1")->text(),
              "Öffnen zurücknehmen");
    window().findChild<QAction*>("LetzteRundezurcknehmen1")->trigger();
    EXPECT_EQ(snapshot(program()), fresh);

    QFile bad(path("kaputt.kampf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{");
    bad.close();
    recorder_.boxes.clear();
    ASSERT_TRUE(dropFiles(control("GroupBox3"), {path("kaputt.kampf")}));
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0].caption, "Fehler");
    EXPECT_TRUE(recorder_.boxes[0].text.contains("kaputt.kampf“ kann nicht geöffnet werden"));
    EXPECT_EQ(snapshot(program()), fresh);
}

TEST_F(FightFileTest, TheCopyOfAnUnsavedFightIsOfferedAtTheNextStartAndDeclinedGoesAway) {
    type("Edit1", "20");
    EXPECT_FALSE(copyKept(program())) << "nothing taken over yet";
    playMidFight(40, 2);
    ASSERT_TRUE(copyKept(program()));
    const Snapshot unsaved = snapshot(program());
    recorder_.boxes.clear();

    for (const int answer : {mb::IdYes, mb::IdNo}) {
        SCOPED_TRACE(answer);
        recorder_.answer = answer;
        Program next;
        next.start();
        ASSERT_EQ(recorder_.boxes.size(), 1U);
        EXPECT_EQ(recorder_.boxes[0], (ShownBox{"Den letzten Kampf wiederherstellen?",
                                                "Wiederherstellung", mb::YesNo}));
        recorder_.boxes.clear();
        if (answer == mb::IdYes) {
            Snapshot restored = snapshot(next);
            EXPECT_EQ(restored.fight, unsaved.fight);
            EXPECT_EQ(restored.controls.join('\n').toStdString(),
                      unsaved.controls.join('\n').toStdString());
            EXPECT_TRUE(copyKept(next)) << "still unsaved";
        } else {
            EXPECT_EQ(snapshot(next).fight, Program().captureFight());
            EXPECT_FALSE(copyKept(next));
        }
    }
    // Once declined, the next start asks nothing.
    Program third;
    third.start();
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(FightFileTest, TheRecoveryQuestionClosedWithoutAnAnswerKeepsTheCopyForTheNextStart) {
    playMidFight(40, 2);
    ASSERT_TRUE(copyKept(program()));
    const SavedFight unsaved = program().captureFight();
    const auto copyOnDisk = [] {
        QFile file(FightFiles::recoveryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray copy = copyOnDisk();

    for (const CloseBy how : {CloseBy::Escape, CloseBy::CloseBox}) {
        SCOPED_TRACE(how == CloseBy::Escape ? "Escape" : "close box");
        // The real box, as the user closes it.
        const MessageBoxHandler seam = setMessageBoxHandler({});
        RealBox seen;
        closeNextRealBox(seen, how);
        Program next;
        next.start();
        setMessageBoxHandler(seam);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.text, "Den letzten Kampf wiederherstellen?");
        EXPECT_EQ(next.session(), CombatSession{}) << "nothing was taken back";
        // This run's own fight, and a new one, leave the copy alone.
        QTest::mouseClick(next.Form1().findChild<QPushButton*>("Button1"), Qt::LeftButton);
        ASSERT_EQ(next.session().roundCount, 1);
        next.Form1().findChild<QAction*>("NeuKampf1gegen11")->trigger();
        next.fightFiles().flushRecoveryCopy();
        EXPECT_EQ(copyOnDisk(), copy);
    }

    // The next start asks again, and "Ja" brings the fight back.
    recorder_.boxes.clear();
    recorder_.answer = mb::IdYes;
    Program third;
    third.start();
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(recorder_.boxes[0].text, "Den letzten Kampf wiederherstellen?");
    EXPECT_EQ(third.captureFight(), unsaved);
}

TEST_F(FightFileTest, ASavedOrNewFightLeavesNoCopyAndAFileGivenAtStartIsOpened) {
    playMidFight(40, 1);
    ASSERT_TRUE(copyKept(program()));
    ASSERT_TRUE(program().fightFiles().saveTo(path("gespeichert.kampf")));
    EXPECT_FALSE(copyKept(program()));
    click("Button1");
    EXPECT_TRUE(copyKept(program()));
    window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
    EXPECT_FALSE(copyKept(program()));

    Program started;
    started.start(path("gespeichert.kampf"));
    EXPECT_EQ(started.fightFiles().currentFile(), path("gespeichert.kampf"));
    EXPECT_EQ(started.session().roundCount, 1);
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(FightFileTest, AFileGivenAtStartWaitsBehindTheOfferOfAnUnsavedFight) {
    playMidFight(40, 1);
    ASSERT_TRUE(program().fightFiles().saveTo(path("gespeichert.kampf")));
    click("Button1"); // unsaved again: the copy holds round 2
    ASSERT_TRUE(copyKept(program()));
    const SavedFight unsaved = program().captureFight();

    // "Ja": the unsaved fight comes back, and the file waits in the recent list.
    recorder_.answer = mb::IdYes;
    {
        Program started;
        started.start(path("gespeichert.kampf"));
        ASSERT_EQ(recorder_.boxes.size(), 1U);
        EXPECT_EQ(started.captureFight(), unsaved);
        EXPECT_EQ(started.fightFiles().recentFiles().value(0),
                  QFileInfo(path("gespeichert.kampf")).absoluteFilePath());
    }
    // "Nein": the copy goes, and the file is opened.
    recorder_.boxes.clear();
    recorder_.answer = mb::IdNo;
    Program started;
    started.start(path("gespeichert.kampf"));
    ASSERT_EQ(recorder_.boxes.size(), 1U);
    EXPECT_EQ(started.fightFiles().currentFile(), path("gespeichert.kampf"));
    EXPECT_EQ(started.session().roundCount, 1);
    EXPECT_FALSE(copyKept(started));
}

TEST_F(FightFileTest, ASecondRunningProgramLeavesTheFirstOnesCopyAlone) {
    playMidFight(40, 1);
    ASSERT_TRUE(copyKept(program()));
    recorder_.answer = mb::IdYes;
    {
        Program first;
        first.start();
        ASSERT_EQ(recorder_.boxes.size(), 1U) << "the first program offers the copy";
        Program second;
        second.start();
        EXPECT_EQ(recorder_.boxes.size(), 1U) << "the second one does not";
        second.Form1().findChild<QAction*>("NeuKampf1gegen11")->trigger();
        second.fightFiles().flushRecoveryCopy();
        EXPECT_TRUE(copyKept(first)) << "nor does it delete it";
    }
    // Once the first has ended, the next start offers the copy again.
    Program next;
    next.start();
    EXPECT_EQ(recorder_.boxes.size(), 2U);
}

TEST_F(FightFileTest, TwoRunningProgramsKeepACopyEachAndTheNextStartsOfferEach) {
    const auto playRounds = [](Program& program, int rounds) {
        TForm1& window = program.Form1();
        for (const char* lp : {"Edit1", "Edit16"}) {
            auto* edit = window.findChild<QLineEdit*>(lp);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, "40");
        }
        QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton*>("Button5"), Qt::LeftButton);
        for (int round = 0; round < rounds; ++round)
            QTest::mouseClick(program.Form1().findChild<QPushButton*>("Button1"), Qt::LeftButton);
        program.fightFiles().flushRecoveryCopy();
        return program.captureFight();
    };
    std::vector<SavedFight> unsaved;
    {
        Program first;
        first.start();
        Program second;
        second.start();
        unsaved.push_back(playRounds(first, 1));
        unsaved.push_back(playRounds(second, 2));
        EXPECT_NE(first.fightFiles().recoveryCopyPath(), second.fightFiles().recoveryCopyPath());
        EXPECT_EQ(copiesOnDisk(), (QStringList{"letzter-kampf-2.kampf", "letzter-kampf.kampf"}));
        EXPECT_TRUE(recorder_.boxes.empty()) << "no question, and nothing failed";
    }

    // Each copy is offered once its program has ended, and a running one's copy is not.
    recorder_.answer = mb::IdYes;
    {
        Program next;
        next.start();
        Program afterIt;
        afterIt.start();
        ASSERT_EQ(recorder_.boxes.size(), 2U);
        for (const ShownBox& box : recorder_.boxes)
            EXPECT_EQ(box.text, "Den letzten Kampf wiederherstellen?");
        const std::vector<SavedFight> restored{next.captureFight(), afterIt.captureFight()};
        ASSERT_NE(unsaved[0], unsaved[1]);
        EXPECT_TRUE(restored == unsaved ||
                    restored == std::vector<SavedFight>(unsaved.rbegin(), unsaved.rend()));
        Program third;
        third.start();
        EXPECT_EQ(recorder_.boxes.size(), 2U) << "both copies belong to running programs again";
    }

    // "Nein" to one offers the next, and each goes.
    recorder_.boxes.clear();
    recorder_.answer = mb::IdNo;
    Program last;
    last.start();
    EXPECT_EQ(recorder_.boxes.size(), 2U);
    last.fightFiles().flushRecoveryCopy();
    EXPECT_TRUE(copiesOnDisk().isEmpty()) << copiesOnDisk().join(' ').toStdString();
}

} // namespace
} // namespace kampf::test
