// The round, the new fight, the end and the notices, driven through the real window.
#include "platform/message_box.h"
#include "shell/notices.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <vector>

namespace kampf::test {
namespace {

using Round = ProgramTest;

// Nothing is entered or taken over before the first click, so both fighters go into round 1 with
// zeros and both lose in it. The boxes must come in order, fighter 1 before fighter 2.
TEST_F(Round, WithNothingTakenOverBothFightersLoseFighterOneFirst) {
    MessageBoxRecorder recorder;
    std::vector<bool> buttonEnabledDuringBox;
    std::vector<QString> roundLineDuringBox;
    // The hook runs while a box is being shown, in the middle of the click on Button1. Sampling
    // here catches the panel as the user sees it behind the box; after the click only the final
    // state could be read.
    recorder.onShow = [&](const ShownBox&) {
        buttonEnabledDuringBox.push_back(control("Button1")->isEnabled());
        roundLineDuringBox.push_back(labelText("Label64"));
    };

    click("Button1");

    const std::vector<ShownBox> expected{
        {"Kämpfer 1 hat verloren", "Kampfende", mb::OkCancel},
        {"Kämpfer 2 hat verloren", "Kampfende", mb::OkCancel},
    };
    EXPECT_EQ(recorder.boxes, expected);
    // The panel shows the round already while the first box is open.
    EXPECT_EQ(buttonEnabledDuringBox, (std::vector<bool>{false, false}));
    EXPECT_EQ(roundLineDuringBox[0], "Es ist die 1 Runde des Kampfes");
    EXPECT_FALSE(control("Button1")->isEnabled());

    // With every value at zero, the rolls are the totals and everything else stays 0.
    for (const char* name : {"Label22", "Label23", "Label25", "Label26", "Label28", "Label29",
                             "Label47", "Label48", "Label58", "Label59", "Label71", "Label72",
                             "Label73", "Label74", "Label75", "Label76", "Label77", "Label78"}) {
        EXPECT_EQ(labelText(name), "0") << name;
    }
    // The rolls are compared with the totals instead of with fixed numbers, so the check holds
    // whatever the dice gave.
    EXPECT_EQ(labelText("Label49"), labelText("Label51"));
    EXPECT_EQ(labelText("Label50"), labelText("Label52"));
    EXPECT_EQ(labelText("Label60"), labelText("Label62"));
    EXPECT_EQ(labelText("Label61"), labelText("Label63"));

    // A disabled button takes no further click.
    click("Button1");
    // Still two boxes and still round 1: had the click got through, a second round would have
    // added boxes and moved the line on.
    EXPECT_EQ(recorder.boxes.size(), 2U);
    EXPECT_EQ(labelText("Label64"), "Es ist die 1 Runde des Kampfes");
}

// Space clicks the focused button, and that click disables it. Qt then passes the focus on by
// itself; if it landed on Button4, the next Space would end the program. So the focus must be in
// Edit1 afterwards.
TEST_F(Round, ALossPlayedWithTheSpaceBarLeavesTheFocusOffEnde) {
    MessageBoxRecorder recorder;
    window().activateWindow();
    // Without an active window QApplication::focusWidget() is null and the focus checks below
    // would say nothing about the program.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    auto* button = control<QPushButton>("Button1");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_EQ(recorder.boxes.size(), 2U) << "both fighters lose in round 1";
    ASSERT_FALSE(button->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), control("Edit1"));
    // The next Space goes into the field, and the program runs on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(window().isVisible());
}

// A line edit has an undo of its own for Strg+Z, and after a loss the focus sits in one. The test
// fixes who gets the key: the round goes first if nothing was typed since the loss, otherwise the
// typing does.
TEST_F(Round, StrgZRightAfterALossTakesTheLosingRoundBack) {
    MessageBoxRecorder recorder;
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // Typed into before the fight: that typing is not what Strg+Z should undo after a loss.
    type("Edit1", "4");
    auto* button = control<QPushButton>("Button1");
    auto* edit = control<QLineEdit>("Edit1");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_FALSE(button->isEnabled()) << "both fighters lose in round 1";
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // A stray Enter does nothing.
    QTest::keyClick(edit, Qt::Key_Return);
    // Return in the field must neither play another round nor take one back, so the history still
    // holds exactly the losing round.
    ASSERT_EQ(window().history().rounds().size(), 1U);

    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window().history().empty());
    EXPECT_TRUE(button->isEnabled());
    // The 4 typed before the fight survives: the key went to the round and not to the field's own
    // undo.
    EXPECT_EQ(edit->text(), "4");
    EXPECT_EQ(labelText("Label64"), "Es ist die 0 Runde des Kampfes.");

    // What the user types into the field afterwards is undone first, then the round.
    click("Button1");
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // The 5 is added behind the 4, giving 45. From here two undo steps are waiting: the first
    // Strg+Z brings back 4 and leaves the round, the second removes the round and leaves the 4.
    QTest::keyClick(edit, Qt::Key_5);
    ASSERT_EQ(edit->text(), "45");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "4");
    EXPECT_EQ(window().history().rounds().size(), 1U);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "4");
    EXPECT_TRUE(window().history().empty());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(Round, NewFightZeroesTheNumbersAndReopensTheRoundButtonTwiceAlike) {
    MessageBoxRecorder recorder;
    // The 18 is typed but not taken over, so the round still ends in a double loss. It also shows
    // that a new fight leaves the text of the input fields alone.
    type("Edit3", "18");
    click("Button1");
    ASSERT_FALSE(control("Button1")->isEnabled());
    const QString roundLine = labelText("Label64");

    // The second pass starts a new fight from one that is already reset. It must show the same
    // panel, so nothing may depend on a round having been played.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
        expectNewFightShown(roundLine);
        EXPECT_EQ(control<QLineEdit>("Edit3")->text(), "18");
    }
    // The next round counts from 1 again.
    click("Button1");
    EXPECT_EQ(labelText("Label64"), "Es ist die 1 Runde des Kampfes");
}

// After a round the labels hold new texts of other lengths. Each must have exactly the size its
// text asks for, or long numbers would be cut off, while the round line keeps its top left corner.
TEST_F(Round, ValueLabelsGrowWithTheirTextAndKeepTheirPlace) {
    MessageBoxRecorder recorder;
    click("Button1");
    for (const char* name : kReportLabels) {
        auto* label = control<QLabel>(name);
        EXPECT_EQ(label->size(), label->sizeHint()) << name;
    }
    EXPECT_EQ(control("Label64")->pos(), QPoint(8, 232));
}

using Notices = ProgramTest;

TEST_F(Notices, KnownLimitsAndCopyrightShowTheirTextsWithOkAndCancel) {
    const QString knownLimits = QStringLiteral(
        "Da dies erst die erste Version des Korvath Kampfgenerators ist, kann sie noch nicht so "
        "viel. Wir bitten dies zu entschuldigen. \n\nDerzeit funktionieren 10 Waffen noch "
        "nicht. Dies sind im Einzelnen: Faustkampf und Waffenloser Kampf, Kampfstab, Petische, "
        "Garotte, sowie Blasrohr, die Waffe Werfen und alle Fesselwaffen, da der Generator noch "
        "nicht Fesselungsversuche generieren kann.\n\nAußerdem kann man den Anderthalbhänder "
        "selbst mit weniger als 81 Stärkepunkten einsetzen. Das gleiche gilt für das "
        "Schlachtbeil.\n\nWeiterhin ist zu beachten, dass der Kampfgenerator bis jetzt einfach "
        "nur Erfolgswürde für Angriff und Abwehr würfelt, ohne darauf zu achten, wo jemand "
        "steht. Hoffentlich wird sich das bald ändern. Als letztes sollte noch gesagt werden, "
        "dass der Generator bis jetzt keine Verteidigungswaffen kennt. ");
    // 810 characters, each one byte in the 8-bit code page the text was written in.
    EXPECT_EQ(knownLimits.size(), 810);

    MessageBoxRecorder recorder;
    recorder.answer = mb::IdCancel; // Cancel does what OK does: nothing
    window().findChild<QAction*>("berdiesesProgramm1")->trigger();
    window().findChild<QAction*>("Copyright1")->trigger();

    ASSERT_EQ(recorder.boxes.size(), 2U);
    EXPECT_EQ(recorder.boxes[0],
              (ShownBox{knownLimits, "Eine kleine Fehlerauflistung", mb::OkCancel}));
    EXPECT_EQ(recorder.boxes[1].caption, "Copyrightvermerk");
    EXPECT_EQ(recorder.boxes[1].flags, mb::OkCancel);
    EXPECT_TRUE(recorder.boxes[1].text.contains("Copyright"));
    EXPECT_TRUE(control("Button1")->isEnabled());
}

// No recorder here, so a real message box opens. Its answer has to be arranged before the trigger,
// because a modal box holds up the calling code until it is closed.
TEST_F(Notices, RealBoxOpensModalWithOkAndAbbrechenAndNoIcon) {
    RealBox seen;
    answerNextRealBox(seen, QMessageBox::Cancel);
    window().findChild<QAction*>("Copyright1")->trigger();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, "Copyrightvermerk");
    // The length is passed along with the pointer, so the conversion from UTF-8 does not rely on a
    // closing zero byte.
    EXPECT_EQ(seen.text, QString::fromUtf8(notices::kCopyright.data(), notices::kCopyright.size()));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, (QStringList{"Abbrechen", "OK"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

using Ending = ProgramTest;

// Each way out is tried on the same window: show it, run the event loop, let the way close it, and
// expect exit code 0 and a hidden window. Showing it again at the top of the loop sets up the next
// way.
TEST_F(Ending, ButtonMenuAndCloseBoxEachEndTheEventLoop) {
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const Way ways[] = {
        {"Ende button", [this] { click("Button4"); }},
        {"Datei > Ende", [this] { window().findChild<QAction*>("Ende1")->trigger(); }},
        {"close box", [this] { window().close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        // The zero timer fires only once the event loop runs. Closing directly would come before
        // the loop had started, and a quit at that point does not end a loop entered later.
        QTimer::singleShot(0, &window(), way.close);
        EXPECT_EQ(execWithWatchdog(), 0);
        EXPECT_FALSE(window().isVisible());
    }
}

} // namespace
} // namespace kampf::test
