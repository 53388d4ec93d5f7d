// The forecast panel on the real main window, offscreen: how long one update takes for a fight
// of LP 100 against 100 (computed while the window waits), and for the largest fights how long
// the window is held and how long the odds take to come. Then "Eine Runde generieren" clicked
// in fights of LP 100 with the forecast shown and hidden by turns (blocks of 50 clicks), each
// fight taken over anew once it ends.
// Usage: forecast_bench [UPDATES] [CLICKS]   (200 and 2000 unless given)

#include "app/forecast_panel.h"
#include "bench/bare_window.h"
#include "bench/stats.h"
#include "platform/application.h"
#include "platform/message_box.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace kampf;
using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A new fight, both fighters taken over with weapons of 1W6+1 and 2W6-1.
void takeOver(bench::BareWindow& bare, std::int32_t lp, std::int32_t attack) {
    bare.newFight({bench::panel(lp, attack, 10, "Langschwert", 1),
                   bench::panel(lp, attack, 9, "Kriegsflegel", 2)});
}

void printMedian(const char* what, const std::vector<double>& micros) {
    std::printf("%s: median %.1f us (%zu times)\n", what, bench::median(micros), micros.size());
}

} // namespace

int main(int argc, char** argv) {
    const int updates = argc > 1 ? std::atoi(argv[1]) : 200;
    const int clicks = argc > 2 ? std::atoi(argv[2]) : 2000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char programName[] = "kampfgenerator";
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    Application application(qtArgc, qtArgv);
    setMessageBoxHandler([](const QString&, const QString&, int) { return mb::IdOk; });

    bench::BareWindow bare;
    TForm1& window = bare.window();
    FightMenu* tools = &bare.fightMenu();
    ForecastPanel& panel = tools->forecast();
    window.showAtStart();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    // One update of LP 100 against 100, with its repaint.
    for (const std::int32_t attack : {10, 3}) {
        takeOver(bare, 100, attack);
        std::vector<double> micros;
        for (int i = 0; i < updates; ++i) {
            const auto start = Clock::now();
            panel.refresh();
            QCoreApplication::processEvents();
            micros.push_back(microsSince(start));
            if (panel.computing())
                return 2; // the figure counts only updates shown at once
        }
        printMedian(attack == 10 ? "update, LP 100 vs 100" : "update, LP 100 vs 100, attack 3",
                    micros);
    }

    // The largest fights: how long the window is held, and when the odds come.
    for (const std::int32_t lp : {500, 1000}) {
        std::vector<double> held;
        std::vector<double> ready;
        for (int i = 0; i < 5; ++i) {
            QSignalSpy settled(&panel, &ForecastPanel::settled);
            const auto start = Clock::now();
            takeOver(bare, lp, 10); // the new fight and the weapon both update
            held.push_back(microsSince(start));
            if (panel.computing() && !settled.wait(60000))
                return 3;
            ready.push_back(microsSince(start));
        }
        std::printf("update, LP %d vs %d: window held %.1f ms, odds shown after %.1f ms "
                    "(medians of 5)\n",
                    lp, lp, bench::median(held) / 1000, bench::median(ready) / 1000);
    }

    // The round button with the forecast shown and hidden, by turns.
    auto* button = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    takeOver(bare, 100, 10);
    std::vector<double> shown;
    std::vector<double> hidden;
    constexpr int kBlock = 50;
    for (int i = 0; i < clicks; ++i) {
        if (i % kBlock == 0)
            tools->forecastAction().trigger(); // hides, then shows, by turns
        if (!button->isEnabled())
            takeOver(bare, 100, 10);
        const auto start = Clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        (panel.isVisible() ? shown : hidden).push_back(microsSince(start));
    }
    const double shownMedian = bench::median(shown);
    const double hiddenMedian = bench::median(hidden);
    std::printf("click, forecast shown / hidden: %.2f x (%.1f vs %.1f us)\n",
                shownMedian / hiddenMedian, shownMedian, hiddenMedian);
    return 0;
}
