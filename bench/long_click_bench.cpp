// "Eine Runde generieren" late in a long fight against the same click at the fight's start, on
// the whole program (forecast panel, copy of the unsaved fight after every round, and the fight
// log when asked), offscreen, each click with the repaint it causes.
//
// Two fights with a billion LP on each side, one of no rounds and one of ROUNDS rounds (100,000
// unless given; see bench/long_fight.h), are opened by turns from their files as the user
// opens them: PAIRS pairs (9 unless given), the short fight first. After each opening the first
// click is timed alone, then CLICKS more (5 unless given), each after a short pause, as a
// user's, and each taken back again untimed, so that every click plays a round after the same
// number of rounds; the copy of the fight is written between clicks, untimed. The ratio is the
// median of the pairs' ratios of their median clicks.
//
// First, in a program that has opened nothing else, the memory a round costs: the heap in use
// with the short fight open, with the long one open (whose first click is timed: the
// program's very first after such an opening), and after CLICKS rounds more, each once the
// copy is on disk.
//
// Usage: long_click_bench [ROUNDS] [PAIRS] [CLICKS] [--log]
//        long_click_bench --write-files FOLDER [ROUNDS]   (writes kurz.kampf and lang.kampf)

#include "app/fight_files.h"
#include "app/fight_menu.h"
#include "app/program.h"
#include "bench/long_fight.h"
#include "bench/stats.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "tests/support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>
#include <vector>

namespace {

using namespace kampf;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Bytes the heap hands out now, the large blocks it maps on their own included.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

bool writeFile(const QString& path, const std::string& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size());
}

// The short fight: the long one's fighters before their first round.
SavedFight shortFight() {
    SavedFight fight = bench::longFight(1);
    fight.session = fight.history.rounds().front().before;
    fight.diceState = fight.history.rounds().front().diceBefore;
    fight.history.clear();
    return fight;
}

struct Bench {
    Program& program;
    QPushButton* button;

    void settle() {
        QCoreApplication::processEvents();
        program.fightFiles().flushRecoveryCopy();
    }

    double click() {
        const auto start = Clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        return msSince(start);
    }

    void takeBack() {
        program.fightMenu().takeBack();
        settle();
    }

    // Opens the file, times the first click and `clicks` more; returns the first and the
    // median of the others.
    std::pair<double, double> openAndClick(const QString& path, int clicks) {
        if (!program.fightFiles().open(path)) {
            std::fprintf(stderr, "%s does not open\n", qPrintable(path));
            std::exit(1);
        }
        settle();
        const double first = click();
        takeBack();
        std::vector<double> times;
        for (int i = 0; i < clicks; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            times.push_back(click());
            takeBack();
        }
        return {first, bench::median(times)};
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--write-files") == 0) {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        const int rounds = argc > 3 ? std::atoi(argv[3]) : 100000;
        return writeFile(folder.filePath(QStringLiteral("kurz.kampf")),
                         writeFightFile(shortFight())) &&
                       writeFile(folder.filePath(QStringLiteral("lang.kampf")),
                                 writeFightFile(bench::longFight(rounds)))
                   ? 0
                   : 1;
    }
    std::vector<char*> numbers;
    bool withLog = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--log") == 0)
            withLog = true;
        else
            numbers.push_back(argv[i]);
    }
    const int rounds = numbers.size() > 0 ? std::atoi(numbers[0]) : 100000;
    const int pairs = numbers.size() > 1 ? std::atoi(numbers[1]) : 9;
    const int clicks = numbers.size() > 2 ? std::atoi(numbers[2]) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const test::TemporaryHome home;
    char programName[] = "kampfgenerator";
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    Application application(qtArgc, qtArgv);
    setMessageBoxHandler([](const QString&, const QString&, int) { return mb::IdOk; });

    QTemporaryDir folder;
    const QString shortFile = folder.filePath(QStringLiteral("kurz.kampf"));
    const QString longFile = folder.filePath(QStringLiteral("lang.kampf"));
    if (!writeFile(shortFile, writeFightFile(shortFight())) ||
        !writeFile(longFile, writeFightFile(bench::longFight(rounds))))
        return 1;

    Program program;
    program.start();
    if (!QTest::qWaitForWindowExposed(&program.Form1()))
        return 1;
    if (withLog)
        program.fightMenu().logAction().trigger();
    Bench bench{program, program.Form1().findChild<QPushButton*>(QStringLiteral("Button1"))};

    // Memory first, in a program that has opened nothing else.
    bench.openAndClick(shortFile, 0);
    const double heapShort = heapInUse();
    const double veryFirst = bench.openAndClick(longFile, 0).first;
    const double heapLong = heapInUse();
    for (int i = 0; i < clicks; ++i)
        bench.click();
    bench.settle();
    const double heapClicked = heapInUse();
    for (int i = 0; i < clicks; ++i)
        bench.takeBack();

    std::vector<double> firstShort;
    std::vector<double> firstLong;
    std::vector<double> settledShort;
    std::vector<double> settledLong;
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        const auto [shortFirst, shortClick] = bench.openAndClick(shortFile, clicks);
        const auto [longFirst, longClick] = bench.openAndClick(longFile, clicks);
        firstShort.push_back(shortFirst);
        firstLong.push_back(longFirst);
        settledShort.push_back(shortClick);
        settledLong.push_back(longClick);
        ratios.push_back(longClick / shortClick);
    }
    std::printf("rounds %d, %d pairs, %d clicks after each opening%s\n", rounds, pairs, clicks,
                withLog ? ", fight log shown" : "");
    std::printf("click at round %d / at round 1: %.2f x (%.2f vs %.2f ms)   [median of pairs]\n",
                rounds + 1, bench::median(ratios), bench::median(settledLong),
                bench::median(settledShort));
    std::printf("first click after opening: %.2f ms at round %d, %.2f ms at round 1; %.2f ms "
                "after the program's first opening of the long fight\n",
                bench::median(firstLong), rounds + 1, bench::median(firstShort), veryFirst);
    std::printf("heap in use: %.1f MiB with the short fight, %.1f MiB with the long one, %.1f MiB "
                "after %d clicks; %.0f bytes a round\n",
                heapShort / (1024 * 1024), heapLong / (1024 * 1024), heapClicked / (1024 * 1024),
                clicks, (heapLong - heapShort) / rounds);
    return 0;
}
