// The main window's clicks while the weapon comparison is open, offscreen: a digit typed into
// fighter 1's Lebenspunkte (which starts the comparison anew), "Eine Runde generieren" with
// "ab jetzt" on, and the comparison's tab switch, each while a comparison of LP 1000 against
// 1000 runs on the worker. Prints the median and the longest wait of each.
// Usage: weapon_comparison_click_bench [CLICKS]   (200 unless given)

#include "app/weapon_comparison_window.h"
#include "bench/bare_window.h"
#include "bench/stats.h"
#include "platform/application.h"
#include "platform/message_box.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>
#ifdef __linux__
#include <time.h>
#endif
#ifdef __linux__
#include <time.h>
#endif

namespace {

using namespace kampf;
using Clock = std::chrono::steady_clock;

// A new fight, both fighters taken over with LP 1000 and weapons of 1W6+1 and 2W6-1.
void takeOver(bench::BareWindow& bare) {
    bare.newFight({bench::panel(1000, 10, 10, "Langschwert", 1),
                   bench::panel(1000, 10, 10, "Kriegsflegel", 2)});
}

// The user-interface thread's own processor time, in microseconds: on a shared machine the
// wall time also counts the waits for a core, which say nothing about the window.
double threadMicros() {
#ifdef __linux__
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
#else
    return 0;
#endif
}

void measure(const char* what, int clicks, const std::function<void()>& click) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < clicks; ++i) {
        const auto start = Clock::now();
        const double cpuStart = threadMicros();
        click();
        QCoreApplication::processEvents();
        cpu.push_back(threadMicros() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        QTest::qWait(5); // rows come in between clicks, as they do for a person
    }
    const auto longest = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end()) / 1000;
    };
    std::printf("%s: wall median %.2f ms, longest %.2f ms; thread time median %.2f ms, longest "
                "%.2f ms (%d clicks)\n",
                what, bench::median(wall) / 1000, longest(wall), bench::median(cpu) / 1000,
                longest(cpu), clicks);
}

} // namespace

int main(int argc, char** argv) {
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 200;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char programName[] = "kampfgenerator";
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    Application application(qtArgc, qtArgv);
    setMessageBoxHandler([](const QString&, const QString&, int) { return mb::IdOk; });

    bench::BareWindow bare;
    TForm1& window = bare.window();
    FightMenu* tools = &bare.fightMenu();
    window.showAtStart();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    takeOver(bare);
    WeaponComparisonWindow& comparison = tools->weaponComparison();
    comparison.show();
    if (!QTest::qWaitForWindowExposed(&comparison))
        return 1;

    auto* lp = window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    lp->setText(QStringLiteral("100"));
    measure("digit typed into Lebenspunkte", clicks, [&] {
        QTest::keyClick(lp, Qt::Key_Backspace);
        QTest::keyClick(lp, Qt::Key_0);
    });
    comparison.findChild<QCheckBox*>(QStringLiteral("abJetzt"))->setChecked(true);
    auto* round = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    measure("round button, ab jetzt", clicks, [&] {
        if (!round->isEnabled())
            takeOver(bare);
        QTest::mouseClick(round, Qt::LeftButton);
    });
    auto* tabs = comparison.findChild<QTabWidget*>(QStringLiteral("Kaempfer"));
    measure("tab switched", clicks, [&] { tabs->setCurrentIndex(1 - tabs->currentIndex()); });
    return 0;
}
