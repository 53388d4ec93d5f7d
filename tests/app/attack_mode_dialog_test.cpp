// The attack-mode dialogs: created hidden right after the main window's first frame, opened by "Werte übernehmen", not modal,
// and writing their fighter's damage text only on "OK".
#include "platform/message_box.h"
#include "setup/attack_modes.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAccessible>
#include <QAction>
#include <QRadioButton>
#include <algorithm>
#include <string>
#include <vector>

namespace kampf::test {
namespace {

// Drives the eighteen attack-mode dialogs with mouse clicks and key presses and reads the result
// off the main window. Form numbers tie everything together: 2 to 10 are fighter 1's dialogs and
// 11 to 19 fighter 2's, with the same nine weapons in the same order, so the Lanze is Form3 and
// Form12. A typical test chooses a weapon in ListBox1 or ListBox2, clicks Button2 or Button5, then
// calls pick and ok on the dialog that opened and reads Label11 or Label41. Widgets are found by
// object name, so renaming one breaks these helpers.
class AttackModeDialogs : public ProgramTest {
protected:
    // Form builds the dialogs if they do not exist yet, so a test may ask for one without first
    // waiting for the event loop.
    AttackModeDialog& dialog(int formNumber) { return program().Form(formNumber); }
    // Modes count from 1, as the object names do. The result is null for a mode the dialog does
    // not have, which the keyboard order test uses to recognise dialogs with two modes.
    QRadioButton* radio(int formNumber, int mode) {
        return dialog(formNumber).findChild<QRadioButton*>(QString("RadioButton%1").arg(mode));
    }
    void pick(int formNumber, int mode) {
        QRadioButton* button = radio(formNumber, mode);
        // Clicks near the left edge, at half height, where the round indicator sits, so the hit
        // does not depend on how long the caption is.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(button->isChecked());
    }
    void ok(int formNumber) {
        QTest::mouseClick(dialog(formNumber).findChild<QPushButton*>("Button1"), Qt::LeftButton);
    }
    // Gives one character per radio button in child order: "-x" means two modes with the second
    // chosen, "--" means none chosen.
    QString checkedModes(int formNumber) {
        QString modes;
        for (QRadioButton* button : dialog(formNumber).findChildren<QRadioButton*>()) {
            modes += button->isChecked() ? 'x' : '-';
        }
        return modes;
    }
    // Constructed before SetUp makes the program and destroyed after TearDown has ended it, so it
    // is in place for the program's whole life.
    MessageBoxRecorder recorder_;
};

TEST_F(AttackModeDialogs, AllEighteenWaitHiddenWithNothingChosen) {
    const char* const titles[] = {"Krummsäbel", "Lanze",        "Stoßspeer", "Anderthalbhänder",
                                  "Ogerhammer", "Schlachtbeil", "Glefe",     "Hellebarde",
                                  "Stielhammer"};
    for (int form = 2; form <= 19; ++form) {
        SCOPED_TRACE(form);
        AttackModeDialog& d = dialog(form);
        EXPECT_EQ(d.objectName(), QString("Form%1").arg(form));
        // The nine titles serve both fighters: form 12 gives (12 - 2) % 9 = 1, the Lanze, just as
        // form 3 does.
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(titles[(form - 2) % 9]));
        EXPECT_FALSE(d.isVisible());
        // The desk's record and the buttons on screen are checked separately, since either could
        // hold a choice the other lacks.
        EXPECT_FALSE(modeDialog(form).selected.has_value());
        EXPECT_FALSE(checkedModes(form).contains('x'));
    }
}

// The main window's first frame does not wait for the hidden dialogs: they follow it, all
// eighteen hidden, and a step that needs one before it builds them at once.
TEST(AttackModeDialogsAtStart, FollowTheMainWindowsFirstFrame) {
    MessageBoxRecorder recorder;
    Program program;
    program.start();
    TForm1& window = program.Form1();
    // The event loop has not run since start, so no dialog may exist yet. Checking after any wait
    // would prove nothing about the order.
    EXPECT_TRUE(window.findChildren<AttackModeDialog*>().isEmpty());
    // Runs the event loop until the dialogs are there; a fixed pause would be either too short on
    // a slow machine or wasted time.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window.findChildren<AttackModeDialog*>().size() == 18;
    }));
    for (AttackModeDialog* d : window.findChildren<AttackModeDialog*>())
        EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();

    // This program is never started. Asking for one dialog must build the whole set, which the
    // count of 18 on the next lines shows.
    Program early;
    EXPECT_EQ(early.Form(7).objectName(), "Form7");
    EXPECT_EQ(early.Form1().findChildren<AttackModeDialog*>().size(), 18);
}

TEST_F(AttackModeDialogs, EachIsANonModalDialogOfTheMainWindowAnnouncedAsADialog) {
    for (int form = 2; form <= 19; ++form) {
        SCOPED_TRACE(form);
        AttackModeDialog& d = dialog(form);
        EXPECT_EQ(d.parentWidget(), &window());
        // Having a parent would normally embed a widget in it; the dialog window type keeps it a
        // window of its own.
        EXPECT_TRUE(d.isWindow());
        EXPECT_FALSE(d.isModal());
        EXPECT_EQ(d.windowModality(), Qt::NonModal);
        // The title bar of an ordinary window: system menu, minimize, maximize, close.
        const Qt::WindowFlags flags = d.windowFlags();
        // The mask strips the title bar hints and leaves only the window type to compare.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        for (Qt::WindowType hint :
             {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
            EXPECT_TRUE(flags & hint) << hint;
        }
        EXPECT_FALSE(flags & Qt::MSWindowsFixedSizeDialogHint);

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&d);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Dialog);
        EXPECT_EQ(accessible->text(QAccessible::Name), d.windowTitle());
    }
}

TEST_F(AttackModeDialogs, MainWindowTakesClicksWhileTwoDialogsAreOpen) {
    chooseWeapon("ListBox1", "Lanze");
    click("Button2");
    // Chosen now but confirmed only after the round further down, so the choice has to outlast
    // everything done on the main window in between.
    pick(3, 2);
    chooseWeapon("ListBox2", "Glefe");
    click("Button5");
    ASSERT_TRUE(dialog(3).isVisible());
    ASSERT_TRUE(dialog(17).isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Typing, ticking and the round button on the main window all still act.
    type("Edit1", "40");
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "40");
    toggle("CheckBox1");
    EXPECT_TRUE(control<QComboBox>("ComboBox3")->isVisible());
    click("Button1");
    EXPECT_EQ(labelText("Label64"), "Es ist die 1 Runde des Kampfes");
    EXPECT_TRUE(dialog(3).isVisible());
    EXPECT_TRUE(dialog(17).isVisible());

    // Confirming one dialog must close neither the other one nor lose the mode picked earlier:
    // mode 2 of the Lanze gives 2W6+2.
    ok(3);
    EXPECT_EQ(labelText("Label11"), "2W6+2");
    EXPECT_TRUE(dialog(17).isVisible());
}

TEST_F(AttackModeDialogs, EachWindowIsBuiltFromItsRow) {
    for (const AttackModeDialogRow& row : kAttackModeDialogs) {
        SCOPED_TRACE(row.formNumber);
        AttackModeDialog& d = dialog(row.formNumber);
        d.showDialog();
        // Position and size are read only once the window is really on screen, as the window
        // system has a part in both.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.pos(), QPoint(row.windowLeft, row.windowTop));
        EXPECT_EQ(d.size(), QSize(300, 200));
        auto* prompt = d.findChild<QLabel*>("Label1");
        EXPECT_EQ(prompt->text(), "Welche Angriffsart?");
        EXPECT_EQ(prompt->geometry(),
                  QRect(row.prompt.left, row.prompt.top, row.prompt.width, row.prompt.height));
        for (std::size_t i = 0; i < row.modes.size(); ++i) {
            // The row's modes count from 0 and the buttons from 1, so modes[0] belongs to
            // RadioButton1.
            QRadioButton* button = radio(row.formNumber, static_cast<int>(i) + 1);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text().toStdString(), row.modes[i].caption);
            const ControlRect& r = row.radioButtons[i];
            EXPECT_EQ(button->geometry(), QRect(r.left, r.top, r.width, r.height));
            // The size hint is the width the indicator and caption need in the current font; a
            // wider hint than the fixed geometry would cut off text.
            EXPECT_LE(button->sizeHint().width(), button->width()) << "caption clipped";
        }
        auto* okButton = d.findChild<QPushButton*>("Button1");
        EXPECT_EQ(okButton->text(), "OK");
        EXPECT_EQ(okButton->geometry(), QRect(row.okButton.left, row.okButton.top,
                                              row.okButton.width, row.okButton.height));
        d.close();
    }
}

TEST_F(AttackModeDialogs, WindowsFollowTheirOwnPlacesAndKeyboardOrders) {
    // A few rows written out by hand, the odd ones among them.
    struct Case {
        int form;
        QPoint place;
        std::vector<std::string> tabOrder;
        QString thirdCaption;
    };
    // Forms 8 and 17 are both the Glefe, one per fighter, yet differ in place, tab order and third
    // caption. Neither fighter's values can be derived from the other's. An empty caption stands
    // for a dialog without a third mode.
    const Case cases[] = {
        {2, {492, 120}, {"RadioButton1", "RadioButton2", "Button1"}, ""},
        {8,
         {523, 111},
         {"RadioButton1", "RadioButton2", "Button1", "RadioButton3"},
         "Sturmangriff stechend (1W6+2)"},
        {9,
         {551, 159},
         {"Button1", "RadioButton1", "RadioButton2", "RadioButton3"},
         "schlagend (2W6-1)"},
        {11, {192, 114}, {"Button1", "RadioButton1", "RadioButton2"}, ""},
        {17,
         {192, 114},
         {"Button1", "RadioButton1", "RadioButton2", "RadioButton3"},
         "Sturmmangriff stechend (1W6+2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        AttackModeDialog& d = dialog(c.form);
        EXPECT_EQ(d.pos(), c.place);
        // Tab goes round in a circle; read it from the control that comes first.
        std::vector<std::string> order;
        // The focus chain is a ring that includes the dialog itself, so the walk ends on coming
        // back to it. Widgets that Tab skips, such as labels, are left out.
        for (QWidget* w = d.nextInFocusChain(); w != &d; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) != 0) {
                order.push_back(w->objectName().toStdString());
            }
        }
        const auto first = std::find(order.begin(), order.end(), c.tabOrder.front());
        ASSERT_NE(first, order.end());
        // Where the ring is entered does not matter, only the sequence: B, C, A becomes A, B, C
        // when A is expected first.
        std::rotate(order.begin(), first, order.end());
        EXPECT_EQ(order, c.tabOrder);
        QRadioButton* third = radio(c.form, 3);
        // A missing button yields a null string, which Qt treats as equal to the empty caption in
        // the table.
        EXPECT_EQ(third != nullptr ? third->text() : QString(), c.thirdCaption);
    }
}

TEST_F(AttackModeDialogs, OkWritesTheChosenCodeOnlyIntoItsFightersLabel) {
    chooseWeapon("ListBox1", "Anderthalbhänder");
    click("Button2");
    ASSERT_TRUE(dialog(5).isVisible());
    EXPECT_EQ(labelText("Label11"), "0"); // nothing written before OK
    pick(5, 2);
    EXPECT_EQ(labelText("Label11"), "0");
    ok(5);
    EXPECT_FALSE(dialog(5).isVisible());
    EXPECT_EQ(labelText("Label11"), "1W6+2");
    // Fighter 2's text must stay untouched by fighter 1's dialog.
    EXPECT_EQ(labelText("Label41"), "0");

    // Fighter 2's Glefe: the third mode writes the same code as the second.
    chooseWeapon("ListBox2", "Glefe");
    click("Button5");
    ASSERT_TRUE(dialog(17).isVisible());
    pick(17, 3);
    ok(17);
    EXPECT_EQ(labelText("Label41"), "1W6+2");
    EXPECT_EQ(labelText("Label11"), "1W6+2");
    EXPECT_TRUE(recorder_.boxes.empty());
}

TEST_F(AttackModeDialogs, DialogIsNotModalAndARoundUsesTheTextOfThatMoment) {
    chooseWeapon("ListBox1", "Ogerhammer");
    type("Edit5", "95");
    click("Button2");
    AttackModeDialog& d = dialog(6);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    pick(6, 2); // chosen, not confirmed

    // The main window still takes clicks; the round rolls the old text "0": no damage.
    type("Edit1", "30");
    click("Button1");
    // Shows that the click reached the round button and a round was played while the dialog stood
    // open.
    EXPECT_EQ(labelText("Label64"), "Es ist die 1 Runde des Kampfes");
    EXPECT_EQ(labelText("Label28"), "0");
    EXPECT_TRUE(d.isVisible());

    // The mode picked before the round is still pending and is written now, replacing the "0" that
    // round used.
    ok(6);
    EXPECT_EQ(labelText("Label11"), "4W6");
}

TEST_F(AttackModeDialogs, SelectionSurvivesHidingCloseBoxAndANewFight) {
    chooseWeapon("ListBox1", "Krummsäbel");
    click("Button2");
    ok(2); // OK with nothing chosen closes and writes nothing
    EXPECT_FALSE(dialog(2).isVisible());
    EXPECT_EQ(labelText("Label11"), "0");

    click("Button2");
    pick(2, 2);
    // The dialog is already visible here, so this click must not reset the choice.
    click("Button2"); // again while open: the same window, selection unchanged
    EXPECT_EQ(checkedModes(2), "-x");
    dialog(2).close(); // the close box writes nothing
    EXPECT_FALSE(dialog(2).isVisible());
    EXPECT_EQ(labelText("Label11"), "0");
    click("Button2");
    QTest::keyClick(&dialog(2), Qt::Key_Escape); // nor does Escape
    EXPECT_FALSE(dialog(2).isVisible());
    // The desk has to learn of a close that came from the window itself and not from "OK".
    EXPECT_FALSE(modeDialog(2).visible);
    EXPECT_EQ(labelText("Label11"), "0");

    window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
    click("Button2");
    EXPECT_TRUE(dialog(2).isVisible());
    EXPECT_EQ(checkedModes(2), "-x");
    // Nothing has been picked since mode 2 was chosen before the first close, so 1W6+1 can come
    // only from the kept selection.
    ok(2);
    EXPECT_EQ(labelText("Label11"), "1W6+1");
}

TEST_F(AttackModeDialogs, TheDialogConfirmedLastDecides) {
    chooseWeapon("ListBox1", "Lanze");
    click("Button2");
    chooseWeapon("ListBox1", "Glefe");
    click("Button2");
    ASSERT_TRUE(dialog(3).isVisible());
    ASSERT_TRUE(dialog(8).isVisible());
    chooseWeapon("ListBox1", "Dolch");
    // The Dolch has no dialog: its code goes straight into the label, while the two dialogs opened
    // earlier stay usable.
    click("Button2");
    EXPECT_EQ(labelText("Label11"), "1W6-1");

    pick(8, 1);
    ok(8);
    EXPECT_EQ(labelText("Label11"), "1W6");
    // Form3 belongs to the weapon chosen first, and its "OK" still overwrites both the Dolch's
    // 1W6-1 and the Glefe's 1W6.
    pick(3, 3);
    ok(3);
    EXPECT_EQ(labelText("Label11"), "3W6+3");
}

TEST_F(AttackModeDialogs, RefusedWeaponOpensNoDialog) {
    type("Edit6", "60"); // Geschick below the Hellebarde's 61
    chooseWeapon("ListBox1", "Hellebarde");
    click("Button2");
    EXPECT_FALSE(dialog(9).isVisible());
    // Exactly one box: the refusal is reported, and reported once.
    EXPECT_EQ(recorder_.boxes.size(), 1U);
}

TEST_F(AttackModeDialogs, ClosingTheMainWindowEndsTheProgramWithADialogOpen) {
    chooseWeapon("ListBox2", "Stielhammer");
    click("Button5");
    ASSERT_TRUE(dialog(19).isVisible());
    // Queued so that the click happens inside the event loop started on the next line; clicked
    // beforehand, there would be no running loop to end.
    QTimer::singleShot(0, &window(), [this] { click("Button4"); });
    // The watchdog ends a stuck loop with 1, so 0 means the program ended by itself despite the
    // open dialog.
    EXPECT_EQ(execWithWatchdog(), 0);
    EXPECT_FALSE(window().isVisible());
}

} // namespace
} // namespace kampf::test
