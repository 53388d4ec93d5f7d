// "Würfel vom Tisch": the round button asks for the faces rolled at the table, plays the same
// round as the generator would with those faces, and leaves the generator where it stood.
// "Eine Runde generieren" in the menu (Strg+R) is the round button.
#include "app/table_dice_dialog.h"
#include "engine/round.h"
#include "engine/round_report.h"
#include "shell/fight_log_table.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace kampf::test {
namespace {

// Plays rounds whose dice are typed into a modal dialog and holds them against the round the
// generator would have drawn. setUpFight brings both fighters into the fight, nextGeneratedDraw
// finds the coming faces on copies, and withDialog opens the dialog and works on it from inside
// its own event loop, where fill types the faces. Expected sessions and generator states have to
// be taken before the button is clicked, because the click returns only once the dialog has closed
// and any round has been played. The recorder collects the message boxes the program raises
// meanwhile.
class TableDiceTest : public ProgramTest {
protected:
    // Fighter 1 with a Bihänder (2W6), fighter 2 with a Kurzschwert (1W6), both taken over.
    void setUpFight(int lp1, int lp2) {
        const std::array<const char*, 7> fields1{"Edit1", "Edit2", "Edit3", "Edit4",
                                                 "Edit5", "Edit6", "Edit7"};
        // Slot i means the same value in both lists, which is why Edit16 stands before Edit15:
        // slot 0 takes the LP of either fighter, slots 2 and 3 attack and defence.
        const std::array<const char*, 7> fields2{"Edit16", "Edit15", "Edit17", "Edit18",
                                                 "Edit19", "Edit20", "Edit21"};
        const std::array<int, 7> values1{lp1, 30, 14, 9, 70, 70, 70};
        const std::array<int, 7> values2{lp2, 30, 13, 8, 70, 70, 70};
        for (std::size_t i = 0; i < 7; ++i) {
            type(fields1[i], QString::number(values1[i]));
            type(fields2[i], QString::number(values2[i]));
        }
        chooseWeapon("ListBox1", "Bihänder");
        chooseWeapon("ListBox2", "Kurzschwert");
        // The clicks take over what the panels hold at that moment, so values and weapons have to
        // be in place first.
        click("Button2");
        click("Button5");
        // These two codes are the ones nextGeneratedDraw passes on as literals. With another
        // weapon its faces would no longer fit the fight in the window.
        ASSERT_EQ(labelText("Label11"), "2W6");
        ASSERT_EQ(labelText("Label41"), "1W6");
    }

    QAction* item(const char* name) { return window().findChild<QAction*>(name); }

    // Runs `work` on the dialog "Würfe dieser Runde" once it is shown by `open`; a dialog that
    // `work` leaves open is cancelled, so that no test hangs.
    void withDialog(const std::function<void()>& open,
                    const std::function<void(TableDiceDialog&)>& work) {
        bool seen = false;
        // Queued before open() because open() blocks while the modal dialog runs. The timer then
        // fires inside the dialog's event loop, when activeModalWidget() is the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TableDiceDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda. `seen` then stays false and the check after
            // open() reports it as well.
            ASSERT_NE(dialog, nullptr);
            seen = true;
            work(*dialog);
            // Also reached when an ASSERT inside `work` fails, since that returns from `work`
            // alone.
            if (dialog->isVisible())
                dialog->reject();
        });
        open();
        EXPECT_TRUE(seen) << "no dialog";
    }

    static void fill(TableDiceDialog& dialog, const RoundDraw& draw) {
        // The count is checked before indexing: 2W6 against 1W6 gives 2 + 1 damage dice and four
        // W20, so 7 fields.
        ASSERT_EQ(dialog.fields().size(), draw.count);
        for (std::size_t i = 0; i < draw.count; ++i) {
            dialog.fields()[i]->setFocus();
            // Typed keys are added to what a field already holds, so the fields must be empty when
            // this runs.
            QTest::keyClicks(dialog.fields()[i], QString::number(draw.faces[i]));
        }
    }

    // What the generator would roll for the next round, found on copies.
    RoundDraw nextGeneratedDraw() {
        // Session and generator are both copies, the generator rebuilt from its captured state.
        // Playing here moves neither original, and a second call before the next round gives the
        // same faces.
        CombatSession session = window().session();
        Dice dice(program().captureFight().diceState);
        return playGeneratedRound(session, dice, "2W6", "1W6");
    }

    MessageBoxRecorder recorder_;
};

TEST_F(TableDiceTest, TheDialogAsksForTheRoundsDiceInItsOrderWithEmptyNamedFields) {
    setUpFight(30, 30);
    EXPECT_FALSE(item("WuerfelvomTisch1")->isChecked());
    item("WuerfelvomTisch1")->trigger();
    withDialog([&] { click("Button1"); },
               [&](TableDiceDialog& dialog) {
                   EXPECT_EQ(dialog.windowTitle(), "Würfe dieser Runde");
                   EXPECT_TRUE(dialog.isModal());
                   EXPECT_EQ(dialog.parentWidget(), &window());
                   QStringList names;
                   for (const QLineEdit* field : dialog.fields()) {
                       names << field->accessibleName();
                       EXPECT_TRUE(field->text().isEmpty());
                   }
                   // The other tests index the fields by this order: 0 and 1 are fighter 1's
                   // damage, 2 is fighter 2's, 3 and 4 are fighter 1's attack and defence, 5 and 6
                   // fighter 2's.
                   EXPECT_EQ(names,
                             QStringList({"Kämpfer 1: Schaden, 1. W6", "Kämpfer 1: Schaden, 2. W6",
                                          "Kämpfer 2: Schaden, 1. W6", "Kämpfer 1: Angriff, W20",
                                          "Kämpfer 1: Abwehr, W20", "Kämpfer 2: Angriff, W20",
                                          "Kämpfer 2: Abwehr, W20"}));
                   EXPECT_EQ(dialog.findChild<QPushButton*>("OK")->text(), "OK");
                   EXPECT_EQ(dialog.findChild<QPushButton*>("Abbrechen")->text(), "Abbrechen");
               });
}

TEST_F(TableDiceTest, ATableRoundIsTheGeneratedRoundWithTheSameFacesAndLeavesTheGeneratorAlone) {
    // Fighter 2 at 4 LP, so that the round may end the fight with its box.
    setUpFight(30, 4);
    const RoundDraw faces = nextGeneratedDraw();
    // nextGeneratedDraw hands back only the faces and drops its session, so the round is played
    // again on a second copy, with a second generator starting from the same state.
    CombatSession expected = window().session();
    Dice spare(program().captureFight().diceState);
    playGeneratedRound(expected, spare, "2W6", "1W6");
    const std::uint64_t generatorBefore = program().captureFight().diceState;

    item("WuerfelvomTisch1")->trigger();
    withDialog([&] { click("Button1"); },
               [&](TableDiceDialog& dialog) {
                   fill(dialog, faces);
                   QTest::mouseClick(dialog.findChild<QPushButton*>("OK"), Qt::LeftButton);
               });

    EXPECT_EQ(window().session(), expected);
    EXPECT_EQ(program().captureFight().diceState, generatorBefore);
    const RoundReport report(expected);
    for (std::size_t i = 0; i < kReportLabels.size(); ++i)
        EXPECT_EQ(labelText(kReportLabels[i]), QString::number(report.number(i)));
    EXPECT_EQ(labelText("Label64"), QString::fromStdString(std::string(report.roundLine())));
    // The faces come from the generator, so the outcome is not fixed here. Button, menu item and
    // number of boxes are all checked against what the report says.
    const bool lost = report.fighter1Lost() || report.fighter2Lost();
    EXPECT_EQ(control("Button1")->isEnabled(), !lost);
    EXPECT_EQ(item("EineRundegenerieren1")->isEnabled(), !lost);
    EXPECT_EQ(recorder_.boxes.size(), lost ? 1U : 0U);
    ASSERT_EQ(window().history().rounds().size(), 1U);
    EXPECT_EQ(logCell(window().history().rounds().back(), kLogDiceColumn), "Tisch");

    // The recovery copy keeps the round as one from the table.
    program().fightFiles().flushRecoveryCopy();
    QFile copy(FightFiles::recoveryPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The line break, the indentation and the opening quote tie the "T " to the start of a string
    // on a line of its own, so a T elsewhere in the file does not count.
    EXPECT_TRUE(copy.readAll().contains("\n    \"T "));

    // Taken back, the fight and the generator are as before; with the item off the generator
    // goes on where it stood, so the next round draws the very faces typed in.
    program().fightMenu().takeBack();
    EXPECT_TRUE(window().history().empty());
    // A second trigger switches the checkable item off again. Were it still on, the bare click
    // below would open a dialog that nobody closes.
    item("WuerfelvomTisch1")->trigger();
    EXPECT_FALSE(window().tableDice());
    click("Button1");
    ASSERT_EQ(window().history().rounds().size(), 1U);
    RoundDraw generated = faces;
    generated.source = RollSource::Generator;
    EXPECT_EQ(window().history().rounds().back().draw, generated);
    EXPECT_EQ(window().session(), expected);
}

TEST_F(TableDiceTest, AbbrechenPlaysNothingAndChangesNothing) {
    setUpFight(30, 30);
    item("WuerfelvomTisch1")->trigger();
    // Captured after the item is switched on, so that the comparison covers the cancelled dialog
    // alone.
    const SavedFight before = program().captureFight();
    withDialog([&] { click("Button1"); },
               [&](TableDiceDialog& dialog) {
                   // With seven valid faces typed in, "OK" would have played a round, so it is the
                   // button that makes the difference.
                   fill(dialog, nextGeneratedDraw());
                   QTest::mouseClick(dialog.findChild<QPushButton*>("Abbrechen"), Qt::LeftButton);
                   // Checked here because withDialog would otherwise reject a dialog still open
                   // and hide a button that does nothing.
                   EXPECT_FALSE(dialog.isVisible());
               });
    EXPECT_EQ(program().captureFight(), before);
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(TableDiceTest, ABadValueIsAnErrorBoxNamingTheFieldAndTheDialogKeepsTheInput) {
    setUpFight(30, 30);
    item("WuerfelvomTisch1")->trigger();
    const SavedFight before = program().captureFight();
    struct Case {
        std::size_t field;
        QString text;
        QString message;
    };
    // One case for each kind of refusal: empty, above a W6, above a W20, not a whole number. The 7
    // fails only because field 2 is a W6; field 4 would take it.
    const std::vector<Case> cases{
        {0, "", "Im Feld „Kämpfer 1: Schaden, 1. W6“ fehlt der Wurf"},
        {2, "7", "„7“ im Feld „Kämpfer 2: Schaden, 1. W6“ liegt außerhalb"},
        {4, "21", "„Kämpfer 1: Abwehr, W20“ liegt außerhalb: er muss eine ganze Zahl von 1 bis 20"},
        {6, "3a", "„3a“ im Feld „Kämpfer 2: Abwehr, W20“ ist keine ganze Zahl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The recorder lives as long as the test, so without this the second case would count two
        // boxes.
        recorder_.boxes.clear();
        withDialog([&] { click("Button1"); },
                   [&](TableDiceDialog& dialog) {
                       // The fields are all filled with valid faces first, so the one overwritten
                       // below is the only reason for an error.
                       fill(dialog, nextGeneratedDraw());
                       QLineEdit* bad = dialog.fields()[c.field];
                       bad->setText(c.text);
                       QTest::mouseClick(dialog.findChild<QPushButton*>("OK"), Qt::LeftButton);
                       ASSERT_EQ(recorder_.boxes.size(), 1U);
                       EXPECT_EQ(recorder_.boxes[0].caption, "Fehler");
                       EXPECT_EQ(recorder_.boxes[0].flags, mb::OkCancel);
                       EXPECT_TRUE(recorder_.boxes[0].text.contains(c.message))
                           << recorder_.boxes[0].text.toStdString();
                       EXPECT_TRUE(dialog.isVisible());
                       EXPECT_EQ(bad->text(), c.text);
                       // fill gives the focus last to field 6, so for fields 0, 2 and 4 the dialog
                       // itself has to bring it to the bad one.
                       EXPECT_EQ(dialog.focusWidget(), bad);
                   });
        EXPECT_EQ(program().captureFight(), before);
    }
}

TEST_F(TableDiceTest, StrgRPlaysARoundAndIsDisabledAfterALoss) {
    setUpFight(30, 5);
    QAction* round = item("EineRundegenerieren1");
    ASSERT_TRUE(round->isEnabled());
    std::size_t played = 0;
    // The faces differ from run to run of the loop, so the round of the loss is not known. The
    // loop ends when the button goes grey, and 200 is only a bound against running on.
    for (int i = 0; i < 200 && control("Button1")->isEnabled(); ++i) {
        QTest::keyClick(&window(), Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(window().history().rounds().size(), ++played);
        EXPECT_EQ(round->isEnabled(), control("Button1")->isEnabled());
    }
    ASSERT_FALSE(control("Button1")->isEnabled()) << "no loss in 200 rounds";
    EXPECT_FALSE(round->isEnabled());
    EXPECT_EQ(recorder_.boxes.back().caption, "Kampfende");
    QTest::keyClick(&window(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window().history().rounds().size(), played);

    // Taking the last round back enables both again; with dice from the table Strg+R asks.
    program().fightMenu().takeBack();
    EXPECT_TRUE(round->isEnabled());
    item("WuerfelvomTisch1")->trigger();
    withDialog([&] { QTest::keyClick(&window(), Qt::Key_R, Qt::ControlModifier); },
               [](TableDiceDialog& dialog) { EXPECT_EQ(dialog.fields().size(), 7U); });
    // Taking back removed one round, and the dialog was only looked at, so withDialog cancelled it
    // and none was added.
    EXPECT_EQ(window().history().rounds().size(), played - 1);
}

} // namespace
} // namespace kampf::test
