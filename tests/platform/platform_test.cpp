/*
 * Exercises message boxes, the display of exceptions, and the ways an exception gets there: from a
 * connected handler, from Qt's event delivery and from the main routine. A box is either really
 * shown, with a helper filling RealBox and closing it, or caught by a MessageBoxRecorder that
 * answers in its place. The tests use fonts, widgets and events, so a QApplication must exist
 * before they run.
 */
#include "platform/application.h"
#include "platform/message_box.h"
#include "tests/support/message_box_recorder.h"

#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace kampf {
namespace {

using test::MessageBoxRecorder;
using test::RealBox;
using test::ShownBox;

TEST(MessageBox, RealBoxShowsButtonsAndIconAsTheFlagsSay) {
    struct Case {
        int flags;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QStringList buttons;
        int answer;
    };
    // The button texts are compared as a list, so their order counts as well as their wording. The
    // & marks the shortcut letter and is part of the text.
    const Case cases[] = {
        // Cancel reads German only if Qt's translation was loaded at start.
        {mb::OkCancel, QMessageBox::Cancel, QMessageBox::NoIcon, {"Abbrechen", "OK"}, mb::IdCancel},
        {mb::OkCancel, QMessageBox::Ok, QMessageBox::NoIcon, {"Abbrechen", "OK"}, mb::IdOk},
        {mb::Ok | mb::IconError, QMessageBox::Ok, QMessageBox::Critical, {"OK"}, mb::IdOk},
        {mb::YesNo, QMessageBox::Yes, QMessageBox::NoIcon, {"&Ja", "&Nein"}, mb::IdYes},
        {mb::YesNo, QMessageBox::No, QMessageBox::NoIcon, {"&Ja", "&Nein"}, mb::IdNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        RealBox seen;
        // The helper has to be set up before the call, because messageBox returns only after the
        // box has been answered.
        test::answerNextRealBox(seen, c.press);
        const int answer = messageBox("Kämpfer 1 hat verloren <b>", "Kampfende", c.flags);
        // If no box was seen, the fields of RealBox were never filled and the checks below would
        // say nothing.
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.title, "Kampfende");
        EXPECT_EQ(seen.text, "Kämpfer 1 hat verloren <b>");
        EXPECT_EQ(seen.textFormat, Qt::PlainText); // shown as written, markup and all
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(answer, c.answer);
    }
    // No box may be left open as the modal window, or it would block the input of later tests.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBox, AQuestionClosedByEscapeOrItsCloseBoxHasNoAnswer) {
    for (const test::CloseBy how : {test::CloseBy::Escape, test::CloseBy::CloseBox}) {
        SCOPED_TRACE(how == test::CloseBy::Escape ? "Escape" : "close box");
        RealBox seen;
        test::closeNextRealBox(seen, how);
        const int answer =
            messageBox("Den letzten Kampf wiederherstellen?", "Wiederherstellung", mb::YesNo);
        ASSERT_TRUE(seen.seen);
        // A Yes/No box has no Cancel button, so IdCancel can only mean that neither button was
        // pressed. Callers must not take it for a No.
        EXPECT_EQ(answer, mb::IdCancel);
    }
    // A box with Cancel still counts Escape as Cancel.
    RealBox seen;
    test::closeNextRealBox(seen, test::CloseBy::Escape);
    EXPECT_EQ(messageBox("Text", "Titel", mb::OkCancel), mb::IdCancel);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBox, RealBoxIsAtLeastAsWideAsItsTitleNeedsAndOnlyWider) {
    // A short text under a long title, and the exception display's short text under the
    // program's name.
    const std::pair<QString, QString> boxes[] = {
        {"Den letzten Kampf wiederherstellen?", "Wiederherstellung"},
        {"x.", "kampfgenerator"},
        {"Ja?", "Eine kleine Fehlerauflistung"},
    };
    for (const auto& [text, title] : boxes) {
        SCOPED_TRACE(title.toStdString());
        RealBox seen;
        test::answerNextRealBox(seen, QMessageBox::Ok);
        messageBox(text, title, mb::Ok);
        ASSERT_TRUE(seen.seen);
        // The width is compared with what the title needs, since a box sized by its short text
        // alone could cut the title off.
        EXPECT_GE(seen.width, titleWidthNeeded(title));
        EXPECT_EQ(seen.title, title);
        EXPECT_EQ(seen.text, text);
    }
    // A box whose text is wider than its title keeps the width of its text.
    const QString wide = QString(40, u'W');
    RealBox seen;
    test::answerNextRealBox(seen, QMessageBox::Ok);
    messageBox(wide, "Fehler", mb::Ok);
    // The 50 pixels on top make sure that the width comes from the text and not from the rule for
    // the title.
    EXPECT_GT(seen.width, titleWidthNeeded("Fehler") + 50);
}

TEST(MessageBox, SeamReceivesEveryBoxAndAnswersForIt) {
    // While the recorder lives, messageBox opens no window: the call is noted and the recorder's
    // answer is returned.
    MessageBoxRecorder recorder;
    recorder.answer = mb::IdCancel;
    EXPECT_EQ(messageBox("Text", "Titel", mb::OkCancel), mb::IdCancel);
    // The brackets around the vector keep the commas in its braces from being read as further
    // macro arguments.
    EXPECT_EQ(recorder.boxes, (std::vector<ShownBox>{{"Text", "Titel", mb::OkCancel}}));
}

TEST(Application, TitleIsTheExecutablesFileName) {
    EXPECT_EQ(Application::title(), "kampfgenerator");
}

TEST(Application, EveryWindowUsesTheProgramFontAtElevenPixels) {
    // pixelSize() gives -1 for a font whose size was set in points, so this check also demands
    // that the size was set in pixels.
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
    EXPECT_EQ(QApplication::font().family(), Application::programFont().family());
    // A new box with no font of its own must come out with the application's size.
    QMessageBox box;
    EXPECT_EQ(box.font().pixelSize(), 11);
}

TEST(ExceptionDisplay, ShowsTheMessageWithAFullStopUnderTheTitle) {
    struct Case {
        std::exception_ptr error;
        QString text;
    };
    // A full stop is added only where the message does not end in one, and an empty message stays
    // empty instead of becoming a lone ".".
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("'abc' ist kein gültiger Integerwert")),
         "'abc' ist kein gültiger Integerwert."},
        {std::make_exception_ptr(std::runtime_error("Schon mit Punkt.")), "Schon mit Punkt."},
        {std::make_exception_ptr(std::runtime_error("")), ""},
        // An exception that is no std::exception has no message: the box stays empty.
        {std::make_exception_ptr(42), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new recorder for each case starts with an empty list, so the comparison sees this
        // case's box alone.
        MessageBoxRecorder recorder;
        Application::showException(c.error);
        EXPECT_EQ(recorder.boxes,
                  (std::vector<ShownBox>{{c.text, "kampfgenerator", mb::Ok | mb::IconError}}));
    }
}

TEST(ExceptionDisplay, RealBoxHasCriticalIconAndOneOkButton) {
    RealBox seen;
    test::answerNextRealBox(seen, QMessageBox::Ok);
    Application::showException(std::make_exception_ptr(std::runtime_error("'' ist kaputt")));
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, "kampfgenerator");
    EXPECT_EQ(seen.text, "'' ist kaputt.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
}

// A handler that stops half-way, like a conversion that fails on its third field.
struct HalfwayHandler : QObject {
    int stepsDone = 0;
    void Button1Click() {
        // Counted before the throw, so the number shows how often the handler was entered and not
        // how often it finished.
        ++stepsDone;
        throw std::runtime_error("kaputt");
    }
};

TEST(EventHandler, ExceptionEndsTheHandlerIsShownAndTheProgramGoesOn) {
    MessageBoxRecorder recorder;
    QPushButton button("Los");
    HalfwayHandler receiver;
    // Qt does not support exceptions that leave a slot through its signal code, so connectHandler
    // has to catch them around the handler and show them.
    connectHandler(&button, &QPushButton::clicked, &receiver, &HalfwayHandler::Button1Click);
    button.show();
    // The window must be on screen before mouse events are sent to the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click shows that the connection and the event loop outlived the first exception.
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_EQ(receiver.stepsDone, 2);
    const ShownBox expected{"kaputt.", "kampfgenerator", mb::Ok | mb::IconError};
    EXPECT_EQ(recorder.boxes, (std::vector<ShownBox>{expected, expected}));
}

// An object whose event handler throws straight into Qt's event delivery.
struct ThrowingObject : QObject {
    bool event(QEvent* event) override {
        // Only the User event throws; other events, including those Qt sends by itself, take the
        // normal path.
        if (event->type() == QEvent::User) {
            throw std::runtime_error("Ereignis fehlgeschlagen");
        }
        return QObject::event(event);
    }
};

TEST(EventHandler, ApplicationCatchesWhatEscapesEventDelivery) {
    MessageBoxRecorder recorder;
    ThrowingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The exception is caught on the way back, and false reports the event as not handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    EXPECT_EQ(recorder.boxes, (std::vector<ShownBox>{{"Ereignis fehlgeschlagen.", "kampfgenerator",
                                                      mb::Ok | mb::IconError}}));
}

TEST(MainRoutine, ShowsWhatEscapesStartUpAndStillReturnsZero) {
    struct Case {
        std::function<void()> body;
        std::vector<ShownBox> boxes;
    };
    // A body that ends normally shows no box; a thrown int has no message and gives an empty one.
    const Case cases[] = {
        {[] {}, {}},
        {[] { throw std::runtime_error("Fenster fehlt"); },
         {{"Fenster fehlt.", "kampfgenerator", mb::Ok | mb::IconError}}},
        {[] { throw 7; }, {{"", "kampfgenerator", mb::Ok | mb::IconError}}},
    };
    for (const Case& c : cases) {
        MessageBoxRecorder recorder;
        // The result is 0 in all three cases, so the exit code does not tell whether start-up
        // failed; only the box does.
        EXPECT_EQ(runGuarded(c.body), 0);
        EXPECT_EQ(recorder.boxes, c.boxes);
    }
}

} // namespace
} // namespace kampf
