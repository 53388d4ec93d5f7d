#pragma once

#include "app/program.h"
#include "app/tform1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace kampf::test {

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

private:
    std::unique_ptr<Program> program_;
};

} // namespace kampf::test
