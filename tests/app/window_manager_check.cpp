// The windows under a real X server and window manager (scripts/check_windows.sh starts Xvfb
// and openbox and runs this): with two attack-mode dialogs open both stay above the maximized
// main window, a real click reaches the first dialog's OK, and the restored main window's
// outer frame stands at its place. The pointer is moved with xdotool, the stacking order read
// with xprop and the main window restored with wmctrl, so nothing takes Qt's word for it.
// Skips when there is no X display or one of those tools is missing.
#include "app/program.h"
#include "platform/application.h"
#include "setup/attack_mode_dialog.h"
#include "tests/support/temporary_home.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace kampf::test {
namespace {

// Runs an X tool and returns its standard output.
QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A real click of the X server's pointer at the centre of `widget`: it reaches whatever
// window is on top there.
void clickOnScreen(const QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    // Press and release apart, as a hand does: a click of no length can go unseen.
    runTool("xdotool",
            {"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()),
             "sleep", "0.1", "mousedown", "1", "sleep", "0.1", "mouseup", "1"});
}

// The window manager's stacking order, bottom first, as X window ids.
QList<WId> stackingOrder() {
    const QString out = runTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    QList<WId> ids;
    for (const QString& word : out.section('#', 1).split(',', Qt::SkipEmptyParts)) {
        ids.push_back(word.trimmed().toULongLong(nullptr, 16));
    }
    return ids;
}

// The top left corner of the window manager's frame round `window`, from xwininfo.
QPoint framePosition(const QWidget& window) {
    const QString id = QString::number(window.winId());
    const QString tree = runTool("xwininfo", {"-children", "-id", id});
    const QString frame = tree.section("Parent window id: ", 1).section(' ', 0, 0);
    const QString info = runTool("xwininfo", {"-id", frame});
    auto read = [&info](const char* key) {
        return info.section(key, 1).section('\n', 0, 0).trimmed().toInt();
    };
    return {read("Absolute upper-left X:"), read("Absolute upper-left Y:")};
}

class WindowManagerCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "no X display";
        }
        for (const char* tool : {"xdotool", "xprop", "xwininfo", "wmctrl"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                GTEST_SKIP() << tool << " is missing";
            }
        }
        if (runTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).indexOf("window id") < 0) {
            GTEST_SKIP() << "no window manager";
        }
    }

    // Picks the weapon at `row` of fighter `fighter`'s list and presses "Werte übernehmen".
    void takeOver(int fighter, int row, int formNumber) {
        TForm1& window = program_.Form1();
        auto* list = window.findChild<QListWidget*>(fighter == 1 ? "ListBox1" : "ListBox2");
        list->setCurrentRow(row);
        ASSERT_EQ(list->selectedItems().size(), 1);
        clickOnScreen(window.findChild<QPushButton*>(fighter == 1 ? "Button2" : "Button5"));
        QTRY_VERIFY_WITH_TIMEOUT(program_.Form(formNumber).isVisible(), 10000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program_.Form(formNumber)));
        // The window manager stacks it in its own time, later on a busy machine.
        const WId dialog = program_.Form(formNumber).winId();
        QTRY_VERIFY_WITH_TIMEOUT(stackingOrder().contains(dialog), 10000);
        QTest::qWait(100);
    }

    Program program_;
};

TEST_F(WindowManagerCheck, DialogsStayAboveTheMainWindowAndTheRestoredFrameStandsAtItsPlace) {
    program_.start();
    TForm1& window = program_.Form1();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), 10000);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    takeOver(1, 12, 3); // "Lanze"
    AttackModeDialog& lanze = program_.Form(3);
    clickOnScreen(lanze.findChild<QRadioButton*>("RadioButton2")); // "Sturmangriff (2W6+2)"
    QTRY_VERIFY_WITH_TIMEOUT(lanze.findChild<QRadioButton*>("RadioButton2")->isChecked(), 10000);
    takeOver(2, 20, 17); // "Glefe"
    AttackModeDialog& glefe = program_.Form(17);

    const QList<WId> stacking = stackingOrder();
    const auto place = [&stacking](const QWidget& w) { return stacking.indexOf(w.winId()); };
    ASSERT_GE(place(window), 0);
    EXPECT_GT(place(lanze), place(window)) << "the Lanze dialog went behind the main window";
    EXPECT_GT(place(glefe), place(window)) << "the Glefe dialog went behind the main window";
    if (qEnvironmentVariableIsSet("KAMPF_SCREENSHOT")) {
        runTool("import", {"-window", "root", qEnvironmentVariable("KAMPF_SCREENSHOT")});
    }

    clickOnScreen(lanze.findChild<QPushButton*>("Button1"));
    QTRY_COMPARE_WITH_TIMEOUT(window.damageLabel(1)->text(), QString("2W6+2"), 10000);
    EXPECT_FALSE(lanze.isVisible());
    EXPECT_TRUE(glefe.isVisible());

    runTool("wmctrl", {"-i", "-r", QString::number(window.winId()), "-b",
                       "remove,maximized_vert,maximized_horz"});
    QTRY_VERIFY_WITH_TIMEOUT(!window.isMaximized(), 10000);
    // The window manager resizes and frames the restored window in its own time, later on a
    // busy machine: wait for each, then hold it.
    QTRY_COMPARE_WITH_TIMEOUT(window.centralWidget()->size(), QSize(1020, 681), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(framePosition(window),
                              QPoint(TForm1::kRestoredLeft, TForm1::kRestoredTop), 10000);
    QTest::qWait(200);
    EXPECT_EQ(window.centralWidget()->size(), QSize(1020, 681));
    EXPECT_EQ(framePosition(window), QPoint(TForm1::kRestoredLeft, TForm1::kRestoredTop));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(glefe.isVisible());
}

} // namespace
} // namespace kampf::test

int main(int argc, char** argv) {
    // The fight played here must not be offered as a copy to the user's next start.
    const kampf::test::TemporaryHome home;
    ::testing::InitGoogleTest(&argc, argv);
    char programPath[] = "kampfgenerator";
    char* qtArgv[] = {programPath, nullptr};
    int qtArgc = 1;
    kampf::Application app(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
