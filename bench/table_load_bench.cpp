// The shared table under load, on loopback: 50 viewers and 2 devices rolling for the fighters
// follow 1,000 rounds, each round asked from the devices, played from their faces and sent to
// everyone. Then the program's round button, offscreen, clicked with 50 viewers at the table
// against the same click without sharing.
//
// The devices are QWebSockets on a thread of their own; each parses every frame as a page
// does. A round change counts from the moment the host is handed the new view to the moment
// the last viewer has parsed it (one clock, one process). The click counts from the press to
// the end of the events it causes, as program_click_bench does.
//
// Rounds follow each other at a device's message rate (one message per 200 ms), so 1,000
// rounds take a good three minutes.
//
// With FRAMES 2 each round is sent twice, back to back, as when the round and a change of the
// options come together; every frame's way to the last viewer counts.
//
// Usage: table_load_bench [ROUNDS] [CLICKS] [FRAMES]   (1000, 300 and 1 unless given; CLICKS 0
// leaves the click out)

#include "app/program.h"
#include "app/table_sharing.h"
#include "bench/stats.h"
#include "engine/round.h"
#include "table/table_message.h"
#include "tableserver/table_host.h"
#include "tests/support/temporary_home.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using namespace kampf;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Both parts of the bench seat this many viewers, and a frame counts as complete only when exactly
// this many arrivals were noted for it. The number passed to Devices therefore has to stay this
// constant.
constexpr int kViewers = 50;

// Every device at the table, on the client thread.
class Devices : public QObject {
public:
    // Only stores its arguments. The object is built on the main thread and moved afterwards, so
    // the sockets wait for open(), which runs on the client thread and creates them there.
    Devices(quint16 port, std::string key, int viewers, int rollers)
        : port_(port), key_(std::move(key)), viewers_(viewers), rollers_(rollers) {}

    void open() {
        for (int i = 0; i < viewers_ + rollers_; ++i) {
            auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            // Viewers come first and get fighter 0; the rollers after them count from 1. With 50
            // viewers and 2 rollers, index 49 is still a viewer, 50 rolls for fighter 1 and 51 for
            // fighter 2.
            const int fighter = i < viewers_ ? 0 : i - viewers_ + 1;
            sockets_.push_back(socket);
            lastSeen_.push_back(0);
            QObject::connect(socket, &QWebSocket::connected, socket, [this, socket, i] {
                socket->sendTextMessage(QString::fromStdString(table::writeDeviceMessage(
                    table::JoinMessage{key_, "Gerät " + std::to_string(i + 1)})));
            });
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                             [this, socket, i, fighter](const QString& text) {
                                 receive(*socket, static_cast<std::size_t>(i), fighter, text);
                             });
            QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/tisch").arg(port_)));
            request.setRawHeader("Origin",
                                 QByteArray("http://127.0.0.1:") + QByteArray::number(port_));
            socket->open(request);
        }
    }

    // When each frame reached the last viewer, by its "stand".
    std::map<std::uint64_t, std::pair<int, Clock::time_point>> arrivals;
    // Guards `arrivals`, which the client thread fills while the main thread searches it. `joined`
    // is atomic instead, because the main thread polls it without taking the lock.
    QMutex lock;
    std::atomic<int> joined{0};
    std::vector<std::uint64_t> lastSeen_;

private:
    // Plays the part of one page. The first view counts the device as joined and makes a roller
    // ask for its seat; later views are timed for a viewer and answered with dice by a roller
    // whose fighter is asked.
    void receive(QWebSocket& socket, std::size_t index, int fighter, const QString& text) {
        const Json frame = Json::parse(text.toStdString());
        // Read after the parse, so that the measured way of a frame includes the work of reading
        // it.
        const auto now = Clock::now();
        if (frame["art"] == "ansicht") {
            const std::uint64_t stand = frame["stand"];
            // A 0 in `lastSeen_` means that this device has had no view yet, so the join is
            // counted once as long as the first "stand" is not 0.
            if (lastSeen_[index] == 0) {
                ++joined;
                if (fighter != 0)
                    socket.sendTextMessage(QString::fromStdString(
                        table::writeDeviceMessage(table::SeatRequestMessage{fighter})));
            }
            lastSeen_[index] = stand;
            if (fighter == 0) {
                QMutexLocker locked(&lock);
                // A new "stand" starts with a count of 0. The sockets share one thread and report
                // one after the other, so overwriting the time with each arrival leaves that of
                // the last viewer.
                auto& [count, last] = arrivals[stand];
                ++count;
                last = now;
            } else if (frame.contains("wuerfel") && frame["kaempfer"] == fighter) {
                const auto& dice = frame["wuerfel"];
                const std::uint32_t number = dice["anfrage"];
                // The same request can stand in more than one frame, for instance when a round is
                // sent twice; comparing its number with the last one answered keeps the roller
                // from sending dice again. The entries start at 0, so a request numbered 0 would
                // get no answer.
                if (number != answered_[static_cast<std::size_t>(fighter - 1)]) {
                    answered_[static_cast<std::size_t>(fighter - 1)] = number;
                    // The faces follow from the request number and the die's place, so they need
                    // no random source and stay between 1 and the number of sides. For request 3
                    // and two six-sided dice, the first shows 1 + 21 % 6 = 4 and the second 1 + 24
                    // % 6 = 1.
                    std::vector<std::string> faces;
                    for (const auto& field : dice["felder"])
                        faces.push_back(std::to_string(1 + (number * 7 + faces.size() * 3) %
                                                               field["seiten"].get<unsigned>()));
                    socket.sendTextMessage(QString::fromStdString(
                        table::writeDeviceMessage(table::DiceMessage{number, faces})));
                }
            }
        }
    }

    quint16 port_;
    std::string key_;
    int viewers_;
    int rollers_;
    std::vector<QWebSocket*> sockets_;
    // One entry for each fighter, indexed by fighter - 1: there may be at most two rollers.
    std::array<std::uint32_t, 2> answered_{};
};

// Takes the value nearest to the rank p * (n - 1), without interpolating: for 1000 values and p
// 0.99 the rank 989.01 gives index 989. For four values and p 0.5 it takes index 2, the upper of
// the two middle values, where bench::median would take their mean. No values give 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// The devices on a thread of their own; `devices` lives there until `stop`.
struct ClientThread {
    QThread thread;
    Devices* devices = nullptr;

    ClientThread(quint16 port, const std::string& key, int viewers, int rollers) {
        devices = new Devices(port, key, viewers, rollers);
        devices->moveToThread(&thread);
        // The object belongs to the client thread and must be deleted there. Qt still carries out
        // deferred deletions when a thread finishes, and the sockets go with it as its children.
        QObject::connect(&thread, &QThread::finished, devices, &QObject::deleteLater);
        thread.start();
        // The call is queued, because `devices` already belongs to the other thread; open() and
        // the sockets it creates thus run there.
        QMetaObject::invokeMethod(devices, [d = devices] { d->open(); });
    }
    // A QThread must not be destroyed while it runs, so the destructor waits for the end of its
    // event loop. `devices` is deleted in the course of this, so results have to be read from it
    // before.
    ~ClientThread() {
        thread.quit();
        thread.wait();
    }
};

// Handles this thread's events while it waits. The host works on the same thread, so a plain sleep
// would keep it from answering the devices. Returns false when the time runs out first.
bool waitUntil(const std::function<bool()>& done, int ms) {
    return QTest::qWaitFor(done, ms);
}

// Part one: 1,000 rounds with both fighters' dice from the devices.
int loadRun(int rounds, int framesPerRound) {
    const std::filesystem::path site = TableSharing::siteFolder();
    TableHost host(site);
    // Port 0 lets the system pick a free one; the clients ask the host for it afterwards.
    if (!host.start(0, QHostAddress::LocalHost))
        return 1;
    CombatSession session;
    // A billion points on each side keep both fighters standing through thousands of rounds at the
    // damage of such weapons.
    session.fighter1 = {1000000000, 1000000000, 14, 9, 0, 0, 70, 70, 70, 2, 0, 0, 0};
    session.fighter2 = {1000000000, 1000000000, 12, 10, 0, 0, 70, 70, 70, 3, 0, 0, 0};
    const std::string code1 = "1W6+1";
    const std::string code2 = "1W6";
    FightHistory played;
    std::vector<std::string> texts(tableDice(code1, code2).size());
    int proposals = 0;
    // Captures by reference, so each call describes the session and the rounds as they are at that
    // moment.
    const auto input = [&] {
        table::TableFrameInput in;
        in.session = session;
        in.rounds = played;
        in.roundLine = "Es ist die " + std::to_string(session.roundCount) + " Runde des Kampfes";
        in.damageTexts = {code1, code2};
        return in;
    };
    QObject::connect(&host, &TableHost::seatRequested,
                     [&](table::DeviceId id, const QString&) { host.allow(id); });
    QObject::connect(&host, &TableHost::diceProposed,
                     [&](int, const QString&, const QList<int>& places, const QStringList& given) {
                         // The two lists run in parallel: given[i] is the face for the die at
                         // places[i] among the dice of both fighters. One signal counts as one
                         // proposal, however many dice it brings.
                         for (qsizetype i = 0; i < places.size(); ++i)
                             texts[static_cast<std::size_t>(places[i])] = given[i].toStdString();
                         ++proposals;
                     });
    host.publish(input());
    const std::string key = host.link(QStringLiteral("127.0.0.1")).section('#', 1).toStdString();
    ClientThread clients(host.port(), key, kViewers, 2);
    if (!waitUntil(
            [&] {
                // The clients and the host must both know all 52 devices, and two of them must
                // hold a fighter's seat. Otherwise the first round could ask for dice that nobody
                // is there to roll.
                return clients.devices->joined == kViewers + 2 &&
                       host.devices().size() == kViewers + 2 &&
                       std::count_if(host.devices().begin(), host.devices().end(),
                                     [](const auto& d) { return d.fighter != 0; }) == 2;
            },
            30000)) {
        std::fprintf(stderr, "the devices did not all join\n");
        return 1;
    }
    std::map<std::uint64_t, Clock::time_point> handedIn;
    std::vector<double> publishMicros; // the host's own work on the window's thread
    const auto start = Clock::now();
    // A round at most every 200 ms: a device may send one message per 200 ms for good, and
    // each device sends one a round (a table is far slower than that).
    auto nextRound = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        waitUntil([&] { return Clock::now() >= nextRound; }, 1000);
        // Set from the moment the wait ended, so a slow round pushes the later ones back and they
        // do not bunch up to catch up.
        nextRound = Clock::now() + table::MessageRateLimit::kInterval;
        // Cleared before the dice are asked for, so that the wait below counts this round's
        // answers alone.
        proposals = 0;
        host.openDice(code1, code2);
        if (!waitUntil([&] { return proposals == 2; }, 10000)) {
            std::fprintf(stderr, "round %d: no dice from the devices\n", round + 1);
            return 1;
        }
        const RoundDraw draw = std::get<RoundDraw>(readTableFaces(code1, code2, texts));
        // The record takes a copy of the session before the round is played on it; `after` is
        // filled once it has been.
        PlayedRound next{session, 0, {}, draw, {}};
        playTableRound(session, draw);
        next.after = session;
        played.record(next);
        host.closeDice();
        // The clock is read before publish(), so the host's own work is part of the latency. The
        // serial is read after it, because it then names the view just handed in, and the arrivals
        // are looked up under the same number.
        const auto handed = Clock::now();
        host.publish(input());
        handedIn[host.serial()] = handed;
        publishMicros.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - handed).count());
        if (framesPerRound == 2) {
            QCoreApplication::processEvents(); // the first is on its way
            const auto again = Clock::now();
            host.publish(input());
            handedIn[host.serial()] = again;
        }
    }
    const std::uint64_t last = host.serial();
    // The outcome is not checked: if the last view has not reached every viewer after 30 seconds,
    // the counts printed below show it.
    waitUntil(
        [&] {
            QMutexLocker locked(&clients.devices->lock);
            const auto found = clients.devices->arrivals.find(last);
            return found != clients.devices->arrivals.end() && found->second.first == kViewers;
        },
        30000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> latencies;
    int complete = 0;
    {
        QMutexLocker locked(&clients.devices->lock);
        // A view that reached no viewer gives no latency at all. One that reached only some gives
        // the time of the last of these, but does not count as complete.
        for (const auto& [stand, handed] : handedIn) {
            const auto found = clients.devices->arrivals.find(stand);
            if (found == clients.devices->arrivals.end())
                continue;
            if (found->second.first == kViewers)
                ++complete;
            latencies.push_back(
                std::chrono::duration<double, std::milli>(found->second.second - handed).count());
        }
    }
    int withFinal = 0;
    for (int i = 0; i < kViewers; ++i)
        withFinal += clients.devices->lastSeen_[static_cast<std::size_t>(i)] == last ? 1 : 0;
    std::printf(
        "rounds played from the devices' dice:            %d in %.1f s, %d frame(s) a round\n",
        rounds, seconds, framesPerRound);
    std::printf("viewers that end with the final view:            %d of %d\n", withFinal, kViewers);
    std::printf("round changes every viewer saw:                  %d of %zu\n", complete,
                handedIn.size());
    std::printf("round change to the last viewer, median:         %.2f ms\n",
                percentile(latencies, 0.5));
    std::printf("round change to the last viewer, 99th percentile: %.2f ms\n",
                percentile(latencies, 0.99));
    std::printf("round change to the last viewer, worst:          %.2f ms\n",
                percentile(latencies, 1.0));
    std::printf("the host's publish on the window's thread, median: %.0f µs (99th %.0f µs)\n",
                percentile(publishMicros, 0.5), percentile(publishMicros, 0.99));
    std::printf("frames sent:                                     %llu\n",
                static_cast<unsigned long long>(host.framesSent()));
    host.stop();
    return 0;
}

template <typename T> T* child(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// The program's round button, clicked `clicks` times after a short pause each.
std::vector<double> clickRun(QWidget& window, int clicks) {
    auto* button = child<QPushButton>(window, "Button1");
    std::vector<double> micros;
    for (int i = 0; i < clicks; ++i) {
        // The pause and the events handled in it come before the clock starts, so work left over
        // from the previous click is not charged to this one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        // The click is delivered at once, but what it posts to the event queue runs only in
        // processEvents(), which is why that belongs to the measured time.
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return micros;
}

// Measures the same window twice, first alone and then with viewers connected, so both medians
// come from one process and one continuing fight. Returns 1 when sharing does not start or the
// viewers do not all join.
int clickComparison(int clicks) {
    Program program;
    QWidget& window = program.Form1();
    window.show();
    const std::array<std::array<const char*, 7>, 2> values{
        {{"1000000000", "1000000000", "14", "9", "70", "70", "70"},
         {"1000000000", "1000000000", "12", "10", "70", "70", "70"}}};
    // Each name stands at the index of its value above; the second fighter's list begins with
    // Edit16, before Edit15.
    const std::array<std::array<const char*, 7>, 2> fields{
        {{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"},
         {"Edit16", "Edit15", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"}}};
    for (std::size_t side = 0; side < 2; ++side) {
        for (std::size_t f = 0; f < 7; ++f)
            child<QLineEdit>(window, fields[side][f])
                ->setText(QString::fromLatin1(values[side][f]));
        auto* weapons = child<QListWidget>(window, side == 0 ? "ListBox1" : "ListBox2");
        weapons->setCurrentItem(
            weapons->findItems(side == 0 ? "Langschwert" : "Kurzschwert", Qt::MatchStartsWith)
                .at(0));
        // Clicked only after the fields and the weapon are set, because the take-over reads them
        // as they are then.
        QTest::mouseClick(child<QPushButton>(window, side == 0 ? "Button2" : "Button5"),
                          Qt::LeftButton);
    }
    clickRun(window, 20); // warm
    const std::vector<double> alone = clickRun(window, clicks);

    TableSharing* sharing = window.findChild<TableSharing*>();
    if (sharing == nullptr || !sharing->share())
        return 1;
    const std::string key =
        sharing->table()->host().link(QStringLiteral("127.0.0.1")).section('#', 1).toStdString();
    ClientThread clients(sharing->table()->host().port(), key, kViewers, 0);
    if (!waitUntil([&] { return clients.devices->joined == kViewers; }, 30000))
        return 1;
    // A second unmeasured run, so that the first clicks with viewers connected do not enter the
    // figures.
    clickRun(window, 20);
    const std::vector<double> shared = clickRun(window, clicks);
    const double a = bench::median(alone);
    const double s = bench::median(shared);
    std::printf("the program's round click without sharing, median: %.0f µs (90th %.0f µs)\n", a,
                percentile(alone, 0.9));
    std::printf("the same click with %d viewers, median:          %.0f µs (90th %.0f µs)\n",
                kViewers, s, percentile(shared, 0.9));
    std::printf("ratio of the medians:                              %.2f\n", s / a);
    sharing->table()->host().stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before the QApplication is built, since its constructor loads
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KAMPF_TISCH_ADRESSE", "127.0.0.1");
    kampf::test::TemporaryHome home;
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int clicks = argc > 2 ? std::atoi(argv[2]) : 300;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 1;
    // Any third argument other than 2 means one frame a round. The clicks are measured only if the
    // load run ended without an error.
    if (const int failed = loadRun(rounds, frames == 2 ? 2 : 1))
        return failed;
    return clicks > 0 ? clickComparison(clicks) : 0;
}
