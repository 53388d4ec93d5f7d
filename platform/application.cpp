#include "platform/application.h"

#include "platform/deferred_icons.h"
#include "platform/exception_text.h"
#include "platform/message_box.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QtGlobal>

namespace kampf {

namespace {

QString exceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

QString withFullStop(const QString& message) {
    return QString::fromStdString(exceptionDisplayText(message.toStdString()));
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // By name, not from the system locale: build machines often run as C.UTF-8.
    germanLoaded_ = translator_.load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (germanLoaded_) {
        installTranslator(&translator_);
    } else {
        qWarning("Qt's German translation qtbase_de.qm is missing (package qt6-translations-l10n)");
    }
    setFont(programFont());
    deferOverflowIcons(*this);
}

QString Application::title() {
    return QCoreApplication::applicationName();
}

QFont Application::programFont() {
    // The window was laid out for a narrow 8-point font; the narrow Liberation face keeps
    // every caption inside its designed space at the same pixel size.
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setPixelSize(11);
    return font;
}

void Application::showException(std::exception_ptr error) noexcept {
    try {
        messageBox(withFullStop(exceptionMessage(error)), title(), mb::Ok | mb::IconError);
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}

int runGuarded(const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (...) {
        Application::showException(std::current_exception());
    }
    return 0;
}

} // namespace kampf
