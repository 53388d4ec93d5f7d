// "Eine Runde generieren" as the user gets it: clicked on the whole program (forecast panel,
// fight log, copy of the unsaved fight after every round) against the bare main window (the
// window and its fight desk alone, bench/bare_window.h), in one run, the sides taking turns.
// Offscreen, each click with the repaint it causes.
//
// First in fights of LP 100 on each side, taken over anew through the panels once one ends:
// the bare window, the program with the forecast shown, and the program with it hidden (which
// leaves the copy as the main difference), in blocks of 50 clicks. Then late in a fight that
// cannot end soon (a billion LP on each side), at round 200 and 1,000: the program opens the
// bare window's fight from a file, and each timed click is taken back again untimed, so that every
// click plays a round after the same number of rounds.
//
// Usage: program_click_bench [CLICKS] [LATE_CLICKS]   (600 and 40 per side unless given)

#include "app/fight_files.h"
#include "app/program.h"
#include "bench/bare_window.h"
#include "bench/stats.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "tests/support/temporary_home.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace kampf;
using Clock = std::chrono::steady_clock;

// One fighter's panel as the user fills it in.
struct PanelEntry {
    std::array<const char*, 7> numbers; // LP, AP, Angriff, Abwehr, St, Gs, Gw
    const char* weapon;                 // start of the weapon list's caption
    int armourClass;
};

struct PanelControls {
    std::array<const char*, 7> fields;
    const char* weapons;
    const char* armourClasses;
    const char* takeOver;
};

constexpr std::array<PanelControls, 2> kPanels{{
    {{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"},
     "ListBox1",
     "ComboBox1",
     "Button2"},
    {{"Edit16", "Edit15", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"},
     "ListBox2",
     "ComboBox2",
     "Button5"},
}};

// A usual fight: a long sword against a short sword, LP 100 on each side.
constexpr std::array<PanelEntry, 2> kUsualFight{{
    {{"100", "100", "14", "9", "70", "70", "70"}, "Langschwert", 2},
    {{"100", "100", "12", "10", "70", "70", "70"}, "Kurzschwert", 3},
}};

// A fight that cannot end within any run of this benchmark.
constexpr std::array<PanelEntry, 2> kEndlessFight{{
    {{"1000000000", "1000000000", "14", "9", "70", "70", "70"}, "Langschwert", 2},
    {{"1000000000", "1000000000", "12", "10", "70", "70", "70"}, "Kurzschwert", 3},
}};

template <typename T> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        std::fprintf(stderr, "%s is missing\n", name);
        std::exit(1);
    }
    return found;
}

// "Neu: Kampf 1 gegen 1", then both panels filled in and taken over, as a user does it.
void newFight(QWidget& window, const std::array<PanelEntry, 2>& fight) {
    child<QAction>(window, "NeuKampf1gegen11")->trigger();
    for (std::size_t side = 0; side < kPanels.size(); ++side) {
        const PanelControls& controls = kPanels[side];
        const PanelEntry& entry = fight[side];
        for (std::size_t field = 0; field < controls.fields.size(); ++field)
            child<QLineEdit>(window, controls.fields[field])
                ->setText(QString::fromLatin1(entry.numbers[field]));
        auto* weapons = child<QListWidget>(window, controls.weapons);
        const auto found =
            weapons->findItems(QString::fromLatin1(entry.weapon), Qt::MatchStartsWith);
        weapons->setCurrentItem(found.at(0));
        child<QComboBox>(window, controls.armourClasses)->setCurrentIndex(entry.armourClass);
        QTest::mouseClick(child<QPushButton>(window, controls.takeOver), Qt::LeftButton);
    }
}

constexpr auto kPause = std::chrono::milliseconds(5);

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One side of the comparison: a main window, and for the program its fight files, whose copy
// of the fight is written in the background.
struct Side {
    Side(QWidget& sideWindow, QPushButton* roundButton, FightFiles* fightFiles = nullptr)
        : window(sideWindow), button(roundButton), files(fightFiles) {}

    QWidget& window;
    QPushButton* button;
    FightFiles* files;
    std::vector<double> micros; // the click with its repaint, as the window answers
    std::vector<double> onDisk; // until the copy is written as well
};

// Clicks the round button once and times it. Every click comes after a short pause, as a
// user's does (a click straight after the last finds warmer caches); then it waits, untimed,
// for the copy of the fight to be written, as it is between two clicks of a user, so that no
// side clicks against the other's writing.
void clickTimed(Side& side) {
    std::this_thread::sleep_for(kPause);
    const auto start = Clock::now();
    QTest::mouseClick(side.button, Qt::LeftButton);
    QCoreApplication::processEvents();
    side.micros.push_back(microsSince(start));
    if (side.files != nullptr) {
        side.files->flushRecoveryCopy();
        side.onDisk.push_back(microsSince(start));
    }
}

void settle(Side& side) {
    QCoreApplication::processEvents();
    if (side.files != nullptr)
        side.files->flushRecoveryCopy();
}

// Usual fights, the sides taking turns in blocks; a fight that ends is taken over anew.
void usualFights(std::vector<Side*> sides, int clicks,
                 const std::function<void(Side&)>& beforeBlock) {
    constexpr int kBlock = 50;
    for (Side* side : sides) {
        newFight(side->window, kUsualFight);
        settle(*side);
    }
    for (int done = 0; done < clicks; done += kBlock) {
        for (Side* side : sides) {
            beforeBlock(*side);
            for (int i = 0; i < kBlock; ++i) {
                if (!side->button->isEnabled()) {
                    newFight(side->window, kUsualFight);
                    settle(*side);
                }
                clickTimed(*side);
            }
        }
    }
}

// The click's median against the baseline's, and when the copy was on disk.
void printAgainst(const char* what, const Side& side, const Side& baseline) {
    const double median = bench::median(side.micros);
    const double base = bench::median(baseline.micros);
    std::printf("%s: %.2f x (%.0f vs %.0f us), copy written after %.0f us\n", what, median / base,
                median, base, bench::median(side.onDisk));
}

} // namespace

int main(int argc, char** argv) {
    const int clicks = argc > 1 ? std::atoi(argv[1]) : 600;
    const int lateClicks = argc > 2 ? std::atoi(argv[2]) : 40;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const test::TemporaryHome home;
    char programName[] = "kampfgenerator";
    char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    Application application(qtArgc, qtArgv);
    setMessageBoxHandler([](const QString&, const QString&, int) { return mb::IdOk; });

    bench::BareWindow bareWindow;
    TForm1& bare = bareWindow.window();
    bare.showAtStart();
    Program program;
    program.start();
    if (!QTest::qWaitForWindowExposed(&bare) || !QTest::qWaitForWindowExposed(&program.Form1()))
        return 1;
    QAction& forecastShown = program.fightMenu().forecastAction();

    // Usual fights.
    FightFiles* files = &program.fightFiles();
    Side bareSide{bare, child<QPushButton>(bare, "Button1")};
    Side shownSide{program.Form1(), child<QPushButton>(program.Form1(), "Button1"), files};
    Side hiddenSide{program.Form1(), shownSide.button, files};
    usualFights({&bareSide, &shownSide, &hiddenSide}, 50, [](Side&) {}); // warm-up
    for (Side* side : {&bareSide, &shownSide, &hiddenSide}) {
        side->micros.clear();
        side->onDisk.clear();
    }
    usualFights({&bareSide, &shownSide, &hiddenSide}, clicks, [&](Side& side) {
        if (&side != &bareSide && forecastShown.isChecked() != (&side == &shownSide))
            forecastShown.trigger();
    });
    if (!forecastShown.isChecked())
        forecastShown.trigger();
    std::printf("usual fights, LP 100 each: %d clicks a side\n", clicks);
    printAgainst("click, program with forecast / bare window", shownSide, bareSide);
    printAgainst("click, program with forecast hidden / bare window", hiddenSide, bareSide);

    // Late in a fight that cannot end soon: the bare window plays it, the program takes it over.
    newFight(bare, kEndlessFight);
    newFight(program.Form1(), kEndlessFight);
    const auto roundsOf = [](const Desk& desk) { return desk.session().roundCount; };
    const QString file = QDir(home.path()).filePath(QStringLiteral("program_click_bench.kampf"));
    for (const int round : {200, 1000}) {
        while (roundsOf(bareWindow.desk()) < round)
            bare.Button1Click();
        QCoreApplication::processEvents();
        // The program opens the bare window's fight as the user would, from its file.
        {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) ||
                out.write(
                    QByteArray::fromStdString(writeFightFile(bareWindow.desk().savedFight()))) < 0)
                return 1;
        }
        if (!program.fightFiles().open(file))
            return 1;
        QFile::remove(file);
        Side late{program.Form1(), shownSide.button, files};
        Side lateBare{bare, bareSide.button};
        settle(late);
        for (int i = 0; i < lateClicks; ++i) {
            for (Side* side : {&lateBare, &late}) {
                clickTimed(*side);
                if (side == &late)
                    program.fightMenu().takeBack();
                else
                    bareWindow.act([](Desk& desk) { return desk.takeBack(); });
                settle(*side);
            }
        }
        if (program.session().roundCount != round || roundsOf(bareWindow.desk()) != round) {
            std::fprintf(stderr, "the fights left round %d\n", round);
            return 1;
        }
        char what[96];
        std::snprintf(what, sizeof what, "click at round %d, program / bare window", round);
        printAgainst(what, late, lateBare);
        std::printf("copy of the fight at round %d: %.0f KiB\n", round,
                    static_cast<double>(QFileInfo(FightFiles::recoveryPath()).size()) / 1024);
    }
    return 0;
}
