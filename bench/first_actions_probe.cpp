// The first actions after start-up, in a fresh process: the program as main() starts it, its
// first frame painted, then the first "Werte übernehmen" that opens an attack-mode dialog
// (fighter 1 with "Lanze", fighter 2 taken over before), timed until that dialog is painted,
// and the first round, timed until the round line is painted. Prints one line;
// bench/first_actions.sh launches it a number of times and prints the medians.

#include "app/program.h"
#include "app/tform1.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "setup/attack_mode_dialog.h"
#include "tests/support/temporary_home.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// Waits (at most five seconds) until `widget` or a widget inside it has been painted and the
// paint pass it belongs to is done.
class PaintWaiter : public QObject {
public:
    explicit PaintWaiter(QWidget& widget) : widget_(widget) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool wait() {
        const QDeadlineTimer deadline(5000);
        while (!done_ && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return done_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto inside = [this](QObject* object) {
            return object->isWidgetType() &&
                   (object == &widget_ || widget_.isAncestorOf(static_cast<QWidget*>(object)));
        };
        if (event->type() == QEvent::Paint && !painted_ && inside(watched)) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] { done_ = true; });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& widget_;
    bool painted_ = false;
    bool done_ = false;
};

template <typename T> T& child(kampf::TForm1& window, const char* name) {
    return *window.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char** argv) {
    kampf::ProgramNameOnly qtArguments(argc > 0 ? argv[0] : nullptr);
    const kampf::test::TemporaryHome home;
    kampf::Application application(qtArguments.argc(), qtArguments.argv());
    kampf::Program program;
    kampf::TForm1& window = program.Form1();
    PaintWaiter firstFrame(window);
    program.start();
    if (!firstFrame.wait()) {
        std::fprintf(stderr, "the window was not painted\n");
        return 1;
    }

    // A box would wait for a click; none is expected, but a fight's end must not stop the run.
    kampf::setMessageBoxHandler([](const QString&, const QString&, int) { return kampf::mb::IdOk; });
    const auto chooseWeapon = [&window](const char* list, const QString& weapon) {
        auto& weapons = child<QListWidget>(window, list);
        weapons.setCurrentItem(weapons.findItems(weapon, Qt::MatchStartsWith).value(0));
    };
    // Fighter 2 first, with a weapon that has no attack modes, so that the round has two
    // fighters; then fighter 1 with "Lanze", which asks for its attack mode.
    chooseWeapon("ListBox2", QStringLiteral("Dolch"));
    QTest::mouseClick(&child<QPushButton>(window, "Button5"), Qt::LeftButton);
    QCoreApplication::processEvents();
    chooseWeapon("ListBox1", QStringLiteral("Lanze"));
    PaintWaiter dialogShown(program.Form(3));
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(&child<QPushButton>(window, "Button2"), Qt::LeftButton);
    if (!dialogShown.wait()) {
        std::fprintf(stderr, "the attack-mode dialog was not painted\n");
        return 1;
    }
    const double dialogMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    PaintWaiter roundShown(child<QLabel>(window, "Label64"));
    timer.restart();
    QTest::mouseClick(&child<QPushButton>(window, "Button1"), Qt::LeftButton);
    if (!roundShown.wait()) {
        std::fprintf(stderr, "the round line was not painted\n");
        return 1;
    }
    const double roundMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("first_mode_dialog_ms=%.2f first_round_ms=%.2f\n", dialogMs, roundMs);
    return 0;
}
