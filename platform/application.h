#pragma once

#include <QApplication>
#include <QFont>
#include <QObject>
#include <QString>
#include <QTranslator>
#include <exception>
#include <functional>

namespace kampf {

// What the program hands Qt in place of its command line: only its own name, from which Qt
// takes the application's title, so that no option reaches Qt. `programName` may be null.
// It must outlive the application, which keeps the pointers.
class ProgramNameOnly {
public:
    explicit ProgramNameOnly(char* programName)
        : argv_{programName != nullptr ? programName : fallback_, nullptr} {}
    ProgramNameOnly(const ProgramNameOnly&) = delete;
    ProgramNameOnly& operator=(const ProgramNameOnly&) = delete;

    int& argc() { return argc_; }
    char** argv() { return argv_; }

private:
    char fallback_[15] = "kampfgenerator";
    int argc_ = 1;
    char* argv_[2];
};

// The application object: Qt's application with the program's German standard texts and its
// font, and the standard display of an exception that leaves an event handler.
class Application : public QApplication {
public:
    // Loads Qt's German translation (so Cancel reads "Abbrechen") and sets the font every
    // window and message box uses. `argc` must outlive the object, as for QApplication.
    Application(int& argc, char** argv);

    // Whether Qt's German translation was found and installed.
    bool germanTranslationLoaded() const { return germanLoaded_; }

    // The application's title: the executable's file name, as Qt derives it.
    static QString title();

    // The font of the whole program, 11 pixels high.
    static QFont programFont();

    // The standard display of an exception: a modal box titled with the application's title,
    // critical icon, one OK button, the exception's message with a full stop added. An
    // exception that is no std::exception shows an empty text. Never throws.
    static void showException(std::exception_ptr error) noexcept;

    // Last resort for an exception that escapes an event handler without going through
    // runHandler: shows it and lets the program go on.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator translator_;
    bool germanLoaded_ = false;
};

// Runs one event handler to its end. An exception that leaves it ends the handler there and is
// shown with the standard display; the program then goes on with the next event. Handlers run
// through here rather than letting an exception unwind through Qt's own frames.
template <typename Handler> void runHandler(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        Application::showException(std::current_exception());
    }
}

// Connects `signal` of `sender` to the parameterless handler method `handler` of `receiver`,
// run through runHandler.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)()) {
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { runHandler([=] { (receiver->*handler)(); }); });
}

// The main routine's last resort: runs start-up and the event loop in `body`; an exception that
// escapes it is shown with the standard display. Always returns 0, the program's exit code.
int runGuarded(const std::function<void()>& body) noexcept;

} // namespace kampf
