// Long fights in a file: the size a round costs, the time to write and to open (reading
// replays every round), and the copy of an unsaved fight after a click late in a long fight.
//
// A fight of N rounds with a billion LP on each side, a round from the table every tenth
// round and a take-over every thousandth. First the file alone (plain C++): bytes, bytes per
// round, writing and reading, median of a few runs. Then the whole program, offscreen, opens
// the file as the user does, until the fight is painted; then each timed click plays one round
// and waits until the copy is on disk; the round is then taken back untimed, so that every
// click comes after the same number of rounds.
//
// Usage: fight_file_bench [ROUNDS] [CLICKS]   (100000 and 10 unless given)

#include "app/fight_files.h"
#include "app/program.h"
#include "bench/long_fight.h"
#include "bench/stats.h"
#include "fightfile/fight_file.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "tests/support/temporary_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <variant>
#include <vector>

namespace {

using namespace kampf;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this process, for telling the work from waiting on a busy machine.
double cpuMs() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int clicks = argc > 2 ? std::atoi(argv[2]) : 10;
    const test::TemporaryHome home;
    char programPath[] = "kampfgenerator";
    char* qtArgv[] = {programPath, nullptr};
    int qtArgc = 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(qtArgc, qtArgv);
    setMessageBoxHandler([](const QString&, const QString&, int) { return mb::IdOk; });

    const SavedFight fight = bench::longFight(rounds);
    std::vector<double> writes;
    std::vector<double> reads;
    std::vector<double> writesCpu;
    std::vector<double> readsCpu;
    std::string text;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        double cpu = cpuMs();
        text = writeFightFile(fight);
        writes.push_back(msSince(start));
        writesCpu.push_back(cpuMs() - cpu);
        start = Clock::now();
        cpu = cpuMs();
        const auto read = readFightFile(text);
        reads.push_back(msSince(start));
        readsCpu.push_back(cpuMs() - cpu);
        if (!std::holds_alternative<SavedFight>(read) || !(std::get<SavedFight>(read) == fight)) {
            std::fprintf(stderr, "the file does not read back as the same fight\n");
            return 1;
        }
    }
    std::printf("rounds %d: file %zu bytes (%.2f MiB), %.1f bytes a round\n", rounds, text.size(),
                static_cast<double>(text.size()) / (1024.0 * 1024.0),
                static_cast<double>(text.size()) / rounds);
    std::printf("write (text) %.1f ms (processor %.1f ms), open (parse and replay) %.1f ms "
                "(processor %.1f ms)   [median of 5]\n",
                bench::median(writes), bench::median(writesCpu), bench::median(reads),
                bench::median(readsCpu));

    Program program;
    program.Form1().show();
    if (!QTest::qWaitForWindowExposed(&program.Form1()))
        return 1;
    // The program opens the fight as the user does, from its file.
    const QString path = QDir(home.path()).filePath(QStringLiteral("fight_file_bench.kampf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray::fromStdString(text)) != static_cast<qint64>(text.size()))
            return 1;
    }
    // Opened five times, each until the window has painted the fight.
    std::vector<double> opens;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        if (!program.fightFiles().open(path))
            return 1;
        QCoreApplication::processEvents();
        opens.push_back(msSince(start));
    }
    QFile::remove(path);
    std::printf("the program opening the file until it is painted: %.1f ms   [median of 5]\n",
                bench::median(opens));
    program.fightFiles().flushRecoveryCopy();
    auto* button = program.Form1().findChild<QPushButton*>(QStringLiteral("Button1"));
    std::vector<double> clickOnly;
    std::vector<double> clickToDisk;
    for (int i = 0; i < clicks; ++i) {
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        clickOnly.push_back(msSince(start));
        program.fightFiles().flushRecoveryCopy();
        clickToDisk.push_back(msSince(start));
        program.fightMenu().takeBack();
        program.fightFiles().flushRecoveryCopy();
    }
    std::printf("click at round %d: %.1f ms; click until the copy is on disk: %.1f ms, copy "
                "%lld bytes   [median of %d]\n",
                rounds + 1, bench::median(clickOnly), bench::median(clickToDisk),
                static_cast<long long>(QFileInfo(FightFiles::recoveryPath()).size()), clicks);
    return 0;
}
