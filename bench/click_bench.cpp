// "Eine Runde generieren" clicked many times on the real main window, offscreen: each click goes
// through the button's real handler and is followed by the repaint it causes, as a user sees
// it. Prints the median, the 90th percentile and the mean time per click.
// Usage: click_bench [CLICKS]   (1000 unless given)
// Instructions per click: run it under callgrind with --toggle-collect='*clickTimed*', which
// counts only the timed clicks (bench/run_all.sh does), and divide by CLICKS.

#include "bench/bare_window.h"
#include "bench/stats.h"
#include "platform/application.h"
#include "platform/message_box.h"

#include <QByteArray>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace kampf;

// Counts the paints of one widget, to prove each click was repainted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The worked example's fighters with so many LP and AP that a thousand rounds end no fight.
constexpr std::int32_t kEndless = 1'000'000'000;

void clickOnce(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    // Delivers the update the new label texts asked for: the labels are painted.
    QCoreApplication::processEvents();
}

void clickUntimed(QPushButton* button, int clicks) {
    for (int i = 0; i < clicks; ++i)
        clickOnce(button);
}

// Not inlined: callgrind counts exactly this function's instructions.
[[gnu::noinline]] void clickTimed(QPushButton* button, int clicks, std::vector<double>& micros) {
    for (int i = 0; i < clicks; ++i) {
        const auto start = std::chrono::steady_clock::now();
        clickOnce(button);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
}

} // namespace

int main(int argc, char** argv) {
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 1000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char programName[] = "kampfgenerator";
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    Application application(qtArgc, qtArgv);

    bench::BareWindow bare;
    TForm1& window = bare.window();
    window.showAtStart();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the main window was never shown\n");
        return 1;
    }
    // Taken over through the panels: the weapons' damage texts are 1W6 and 2W6.
    bare.newFight({bench::panel(kEndless, 18, 10, "Kurzschwert", 1),
                   bench::panel(kEndless, 17, 3, "Bihänder", 0)});

    long boxes = 0;
    setMessageBoxHandler([&boxes](const QString&, const QString&, int) {
        ++boxes;
        return mb::IdOk;
    });
    auto* button = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* roundLine = window.findChild<QLabel*>(QStringLiteral("Label64"));
    if (button == nullptr || roundLine == nullptr) {
        std::fprintf(stderr, "Button1 or Label64 is missing\n");
        return 1;
    }

    clickUntimed(button, 50); // glyph caches and first layouts
    PaintCounter roundLinePaints(roundLine);
    const std::int32_t roundsBefore = bare.desk().session().roundCount;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(clicks));
    clickTimed(button, clicks, micros);

    // Figures only count if every click played a round, repainted, and ended no fight.
    const std::int32_t rounds = bare.desk().session().roundCount - roundsBefore;
    if (rounds != clicks || roundLinePaints.paints < clicks || boxes != 0 || !button->isEnabled()) {
        std::fprintf(stderr, "clicks not as expected: %d rounds, %ld paints, %ld boxes\n", rounds,
                     roundLinePaints.paints, boxes);
        return 1;
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    std::printf("%d clicks: median %.1f us, 90th percentile %.1f us, mean %.1f us per click\n",
                clicks, bench::median(micros), sorted[sorted.size() * 9 / 10],
                sum / static_cast<double>(micros.size()));
    return 0;
}
