#pragma once

#include "app/forecast_panel.h"
#include "app/program.h"
#include "app/tform1.h"
#include "tests/app/report_labels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace kampf::test {

// Waits until the forecast panel shows the odds of the fight as it stands (or why there are
// none): a large or slow computation may finish after the change that asked for it. Returns
// false if it does not settle within ten seconds.
inline bool waitForForecast(Program& program) {
    const ForecastPanel& forecast = program.fightMenu().forecast();
    // Only an upper bound: the sanitizer build on a machine running many tests at once computes
    // the odds many times slower than a user's machine.
    QDeadlineTimer deadline(60000);
    while (forecast.computing() && !deadline.hasExpired())
        QTest::qWait(5);
    return !forecast.computing();
}

// A fresh program per test, its main window shown; afterwards no window may be left over.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = std::make_unique<Program>();
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    void TearDown() override {
        program_.reset();
        // Windows closed with deleteLater go once the event loop has run.
        for (int i = 0; i < 100 && !QApplication::topLevelWidgets().isEmpty(); ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(10);
        }
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window outlived the program";
    }

    TForm1& window() { return program_->Form1(); }
    Program& program() { return *program_; }
    // What the desk holds of the attack-mode dialog Form`formNumber`: its mode and whether it
    // is open.
    ModeDialogView modeDialog(int formNumber) {
        return program_->desk().view().modeDialogs[static_cast<std::size_t>(formNumber - 2)];
    }

    template <typename T = QWidget> T* control(const char* name) {
        T* found = window().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString labelText(const char* name) { return control<QLabel>(name)->text(); }

    void click(const char* buttonName) {
        QTest::mouseClick(control<QPushButton>(buttonName), Qt::LeftButton);
    }
    // Replaces a field's text the way a user does: select all, type.
    void type(const char* editName, const QString& text) {
        auto* edit = control<QLineEdit>(editName);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Clicks the weapon whose caption starts with `captionStart` in a weapon list.
    void chooseWeapon(const char* listName, const QString& captionStart) {
        auto* list = control<QListWidget>(listName);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            if (item->text().startsWith(captionStart)) {
                list->scrollToItem(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(item).center());
                ASSERT_TRUE(item->isSelected()) << captionStart.toStdString();
                return;
            }
        }
        FAIL() << "no weapon " << captionStart.toStdString();
    }

    // Steps through an armour list with the arrow keys until it shows `item`.
    void chooseArmour(const char* comboName, const QString& item) {
        auto* combo = control<QComboBox>(comboName);
        ASSERT_TRUE(combo->isVisible()) << comboName;
        const int target = combo->findText(item);
        ASSERT_GE(target, 0) << item.toStdString();
        combo->setFocus();
        for (int step = 0; step <= combo->count() && combo->currentIndex() != target; ++step) {
            QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(combo->currentIndex(), target);
        ASSERT_EQ(combo->currentText(), item);
    }

    void toggle(const char* checkBoxName) {
        auto* box = control<QCheckBox>(checkBoxName);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    // What a new fight shows: the round button on, the 26 numbers and both damage labels at
    // "0", and the round line of the last round kept.
    void expectNewFightShown(const QString& roundLine) {
        EXPECT_TRUE(control("Button1")->isEnabled());
        for (const char* name : kReportLabels) {
            EXPECT_EQ(labelText(name), "0") << name;
        }
        EXPECT_EQ(labelText("Label11"), "0");
        EXPECT_EQ(labelText("Label41"), "0");
        EXPECT_EQ(labelText("Label64"), roundLine);
    }

    // Runs the event loop as the program does and returns its exit code; a loop that does not
    // end within five seconds returns 1 instead of hanging the test.
    static int execWithWatchdog() {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);
        return QApplication::exec();
    }

private:
    std::unique_ptr<Program> program_;
};

} // namespace kampf::test
