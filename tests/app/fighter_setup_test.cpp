// Taking a panel over and playing a fight, as a user does it: type, choose, click, read.
#include "platform/message_box.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QAction>
#include <vector>

namespace kampf::test {
namespace {

using FighterSetup = ProgramTest;

TEST_F(FighterSetup, AWholeFightFromTheFirstRoundToANewOne) {
    MessageBoxRecorder recorder;
    // Fighter 1: EW 18/10, armour 1 from the protection list, Kurzschwert.
    type("Edit3", "18");
    toggle("CheckBox1");
    chooseArmour("ComboBox3", "1");
    chooseWeapon("ListBox1", "Kurzschwert");
    click("Button2");
    // Fighter 2: EW 17/3, no armour, Bihänder.
    type("Edit17", "17");
    type("Edit18", "3");
    chooseArmour("ComboBox2", "Ohne Rüstung");
    chooseWeapon("ListBox2", "Bihänder");
    click("Button5");
    ASSERT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(labelText("Label11"), "1W6");
    EXPECT_EQ(labelText("Label41"), "2W6");

    // The first round of a run: damage 2 and 4; fighter 1 hits with 23 against a defence of
    // 20, fighter 2's 21 is parried by fighter 1's 23.
    click("Button1");
    const QStringList expected{"15", "13", "11", "13", "2",  "4",  "18", "17", "5",
                               "4",  "23", "21", "10", "3",  "13", "17", "23", "20",
                               "1",  "0",  "70", "70", "70", "70", "70", "70"};
    QStringList shown;
    for (const char* name : kReportLabels) {
        shown << labelText(name);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(labelText("Label64"), "Es ist die 1 Runde des Kampfes");

    // Play on until somebody falls; the panel shows the deciding round while the box is open.
    QStringList lpDuringBox;
    recorder.onShow = [&](const ShownBox&) {
        lpDuringBox << labelText("Label22") << labelText("Label23");
        EXPECT_FALSE(control("Button1")->isEnabled());
    };
    for (int round = 2; round <= 200 && recorder.boxes.empty(); ++round) {
        click("Button1");
    }
    ASSERT_FALSE(recorder.boxes.empty());
    const ShownBox& box = recorder.boxes.front();
    EXPECT_EQ(box.caption, "Kampfende");
    EXPECT_EQ(box.flags, mb::OkCancel);
    const int loser = box.text == "Kämpfer 1 hat verloren" ? 0 : 1;
    ASSERT_EQ(box.text, loser == 0 ? "Kämpfer 1 hat verloren" : "Kämpfer 2 hat verloren");
    EXPECT_LE(lpDuringBox[loser].toInt(), 3);
    EXPECT_FALSE(control("Button1")->isEnabled());
    const QString lastRound = labelText("Label64");

    // Taking values over does not reopen the fight; a new fight does.
    click("Button2");
    EXPECT_FALSE(control("Button1")->isEnabled());
    window().findChild<QAction*>("NeuKampf1gegen11")->trigger();
    expectNewFightShown(lastRound);
    // The panels keep what the user entered.
    EXPECT_EQ(control<QLineEdit>("Edit17")->text(), "17");
    EXPECT_EQ(control<QComboBox>("ComboBox3")->currentText(), "1");
    EXPECT_TRUE(control<QCheckBox>("CheckBox1")->isChecked());
}

TEST_F(FighterSetup, FaultyStrengthStopsAfterTheSuccessValues) {
    MessageBoxRecorder recorder;
    type("Edit1", "20");
    type("Edit2", "21");
    type("Edit3", "12");
    type("Edit4", "13");
    type("Edit5", "abc");
    chooseWeapon("ListBox1", "Kurzschwert");
    click("Button2");
    EXPECT_EQ(recorder.boxes, (std::vector<ShownBox>{{"'abc' ist kein gültiger Integerwert.",
                                                      "kampfgenerator", mb::Ok | mb::IconError}}));
    EXPECT_EQ(labelText("Label11"), "0"); // the weapon was not reached

    // The program goes on. Fighter 2 has nothing, so its attacks miss and fighter 1 keeps the
    // LP and AP just taken over; Stärke, Geschick and Gewandheit stayed 0.
    recorder.boxes.clear();
    click("Button1");
    EXPECT_EQ(labelText("Label22"), "20");
    EXPECT_EQ(labelText("Label25"), "21");
    EXPECT_EQ(labelText("Label47"), "12");
    EXPECT_EQ(labelText("Label58"), "13");
    EXPECT_EQ(labelText("Label73"), "0");
    EXPECT_EQ(labelText("Label75"), "0");
    EXPECT_EQ(labelText("Label77"), "0");
}

TEST_F(FighterSetup, ConversionErrorShowsTheStandardBoxThroughTheRealEventPath) {
    type("Edit16", "");
    RealBox seen;
    answerNextRealBox(seen, QMessageBox::Ok);
    click("Button5");
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, "kampfgenerator");
    EXPECT_EQ(seen.text, "'' ist kein gültiger Integerwert.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    // The window takes input again.
    MessageBoxRecorder recorder;
    type("Edit16", "15");
    click("Button5");
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(FighterSetup, WeaponThatCannotBeTakenKeepsTheOldOneButTheNumbersCount) {
    struct Case {
        const char* weapon;
        const char* message;
    };
    const Case cases[] = {
        {"Bihänder", "Sie haben nicht die erforderlichen Basiseigenschaften"},
        {"Faustkampf", "Es tut mir leid, aber dieser Modus steht zur Zeit noch nicht zur "
                       "Verfügung. Wir arbeiten daran."},
    };
    chooseWeapon("ListBox2", "Kurzschwert");
    click("Button5");
    ASSERT_EQ(labelText("Label41"), "1W6");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        MessageBoxRecorder recorder;
        type("Edit19", "60"); // Stärke below the Bihänder's 61
        type("Edit17", "19");
        chooseWeapon("ListBox2", c.weapon);
        click("Button5");
        EXPECT_EQ(recorder.boxes, (std::vector<ShownBox>{{c.message, "Fehler", mb::OkCancel}}));
        EXPECT_EQ(labelText("Label41"), "1W6");
    }
    MessageBoxRecorder recorder;
    click("Button1");
    EXPECT_EQ(labelText("Label48"), "19");
    EXPECT_EQ(labelText("Label74"), "60");
}

TEST_F(FighterSetup, AltenativSwitchesTheVisibleListAndTheProtectionStillCounts) {
    MessageBoxRecorder recorder;
    toggle("CheckBox2");
    EXPECT_TRUE(control("ComboBox4")->isVisible());
    EXPECT_FALSE(control("ComboBox2")->isVisible());
    chooseArmour("ComboBox4", "7");
    toggle("CheckBox2");
    EXPECT_FALSE(control("ComboBox4")->isVisible());
    EXPECT_TRUE(control("ComboBox2")->isVisible());
    chooseArmour("ComboBox2", "Kettenrüstung");
    click("Button5");
    click("Button1");
    EXPECT_EQ(labelText("Label72"), "7"); // the protection list wins over the armour class
    // Fighter 1's switch is its own.
    EXPECT_TRUE(control("ComboBox1")->isVisible());
}

TEST_F(FighterSetup, LongDamageCodeWidensItsLabelWithoutMovingAnything) {
    MessageBoxRecorder recorder;
    type("Edit7", "70");
    type("Edit6", "90");
    chooseWeapon("ListBox1", "Skhallanta");
    click("Button2");
    auto* label = control<QLabel>("Label11");
    EXPECT_EQ(label->text(), "2x(2W6-3)");
    EXPECT_EQ(label->pos(), QPoint(216, 240));
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_LE(label->geometry().right(), control("GroupBox1")->rect().right());
}

} // namespace
} // namespace kampf::test
