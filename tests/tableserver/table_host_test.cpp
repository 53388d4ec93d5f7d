/*
 * Drives a real TableHost over loopback sockets and checks what a client gets back: the page's
 * files over HTTP, the live channel's handshake, joining, seats, dice requests, limits and
 * closing. The fixture starts a host for each test and publishes a fight. Its helpers build on
 * each other: viewer() joins with the token from the host's link, and roller() takes a viewer on
 * to a granted seat. A test that changes `fight` has to call publish() again before the devices
 * can see it. Waits through QTest and QSignalSpy keep Qt's event loop running, so sockets and
 * signals go on working meanwhile.
 */
#include "tableserver/table_host.h"

#include "engine/round.h"
#include "table/table_message.h"
#include "table/table_replies.h"
#include "tests/tableserver/live_client.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace kampf {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace table;

// The page's folder with two files, and beside it a file no request may reach.
class Host : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests within one process share the name, so leftovers are cleared first.
        base = fs::temp_directory_path() / ("kampf-host-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "site");
        std::ofstream(base / "site" / "tisch.html") << "<!doctype html><title>Tisch</title>";
        std::ofstream(base / "site" / "index.html") << "<!doctype html>";
        // Lies one level above the folder the host is given, where a path that climbs out with
        // ".." would land.
        std::ofstream(base / "geheim.html") << "geheim";
        host = std::make_unique<TableHost>(base / "site");
        // Port 0 asks the system for a free port, so the number is known only afterwards and is
        // read back. If this fails, the test's body is skipped, but TearDown() still runs.
        ASSERT_TRUE(host->start(0, QHostAddress::LocalHost));
        port = host->port();
        fight.fighter1.lp = 30;
        fight.fighter1.ap = 30;
        fight.fighter1.attackValue = 4711; // a value only fighter 1's device may see
        fight.fighter2.lp = 30;
        fight.fighter2.ap = 30;
        // Fighter 2's counterpart. Both values are unusual enough that AHiddenValueIsInNoFrameSent
        // can search for them as plain text in the raw frames.
        fight.fighter2.attackValue = 8811;
        publish();
    }
    void TearDown() override {
        // The host goes before the folder it serves is deleted.
        host.reset();
        fs::remove_all(base);
    }

    // Builds a fresh input from `fight` and `rounds` on each call. Both damage texts stay 1W6
    // here, whatever codes a test hands to openDice() later.
    void publish() {
        TableFrameInput input;
        input.session = fight;
        for (const PlayedRound& round : rounds)
            input.rounds.record(round);
        input.roundLine = "Es ist die " + std::to_string(fight.roundCount) + " Runde des Kampfes";
        input.damageTexts = {"1W6", "1W6"};
        host->publish(input);
    }

    std::string joinText(const std::string& key, const std::string& name = "Anna") {
        return writeDeviceMessage(JoinMessage{key, name});
    }
    // Takes what follows the '#' of the link. The host is asked on each call, so the token is the
    // one valid at that moment, also after a new start().
    std::string viewerToken() const {
        return host->link(QStringLiteral("127.0.0.1")).section(QLatin1Char('#'), 1).toStdString();
    }

    // A joined viewer.
    std::unique_ptr<LiveClient> viewer(const std::string& name = "Anna") {
        auto client = std::make_unique<LiveClient>(port);
        // ASSERT_ needs a void function, so the helpers that return a client use EXPECT_ and hand
        // it back even after a failure; the test then goes on with the failure recorded.
        EXPECT_TRUE(client->waitConnected());
        client->send(joinText(viewerToken(), name));
        // The first view is the sign that the join was accepted.
        EXPECT_FALSE(client->waitFor("ansicht").is_null());
        return client;
    }

    // A device allowed to roll for `fighter`; its token in `token`.
    std::unique_ptr<LiveClient> roller(int fighter, std::string& token, const std::string& name) {
        auto client = viewer(name);
        // A spy records only what is emitted after it was made, so it has to stand before the
        // request goes out.
        QSignalSpy asked(host.get(), &TableHost::seatRequested);
        client->send(writeDeviceMessage(SeatRequestMessage{fighter}));
        EXPECT_TRUE(asked.wait(5000));
        // The signal carries the device's id first and the question for the game master second.
        EXPECT_EQ(asked.at(0).at(1).toString().toStdString(),
                  name + " möchte für Kämpfer " + std::to_string(fighter) + " würfeln");
        // The seat is granted by the id from the signal, and the host answers with "geraet". The
        // token in it is what a ReturnMessage later needs to get the seat back.
        host->allow(asked.at(0).at(0).value<DeviceId>());
        const Json given = client->waitFor("geraet");
        EXPECT_EQ(given["kaempfer"], fighter);
        token = given["token"].get<std::string>();
        return client;
    }

    // Opens the live channel by hand: the handshake's head, as a page's would be.
    QByteArray liveHead() const {
        // The origin has to name the host's own port; TheHandshakeChecksTheOrigin shows another
        // port being refused. The blank line at the end completes the head.
        return "GET /tisch HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
               "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
               "Sec-WebSocket-Version: 13\r\nOrigin: http://127.0.0.1:" +
               QByteArray::number(port) + "\r\n\r\n";
    }
    // A text frame as a client sends it, with a mask (of zeros, so the text stands as it is).
    static QByteArray clientFrame(const std::string& text) {
        // A length up to 125 fits into the frame's second byte. From 126 on, a longer length field
        // would be needed, which this helper does not write.
        EXPECT_LT(text.size(), 126U);
        // 0x81 marks a text frame that is complete in itself.
        QByteArray frame("\x81", 1);
        // The top bit announces the mask that each client frame must carry; the other seven bits
        // are the length. A text of 60 bytes gives 0x80 | 0x3C = 0xBC.
        frame += static_cast<char>(0x80 | static_cast<int>(text.size()));
        return frame + QByteArray(4, '\0') + QByteArray::fromStdString(text);
    }

    // Sends one raw request and returns the whole answer.
    QByteArray get(const QByteArray& request) {
        // The answer counts as whole once the host closes the connection. If it stays open, the
        // wait ends after five seconds with what has come so far. A failed connect gives an empty
        // answer, which no startsWith() check accepts.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return {};
        socket.write(request);
        QByteArray answer;
        (void)QTest::qWaitFor(
            [&] {
                answer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            5000);
        return answer + socket.readAll();
    }

    fs::path base;
    std::unique_ptr<TableHost> host;
    quint16 port = 0;
    CombatSession fight;
    std::vector<PlayedRound> rounds;
};

TEST_F(Host, NothingListensBeforeSharingAndStoppingClosesEverything) {
    TableHost idle(base / "site");
    EXPECT_FALSE(idle.sharing());
    auto client = viewer();
    host->stop();
    EXPECT_FALSE(host->sharing());
    // The viewer has to hear the reason before its channel closes, not just lose the connection.
    EXPECT_EQ(client->waitFor("abgelehnt")["meldung"], std::string(kSharingEnded));
    EXPECT_TRUE(client->waitClosed());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Waits for data only if the connect succeeded; the check passes when either of the two fails.
    EXPECT_FALSE(socket.waitForConnected(1000) && socket.waitForReadyRead(500));
}

TEST_F(Host, TakesTheNextPortWhenItsOwnIsTaken) {
    // Holds a port chosen by the system, so the second host finds it taken and has to move on.
    QTcpServer blocker;
    ASSERT_TRUE(blocker.listen(QHostAddress::LocalHost, 0));
    TableHost second(base / "site");
    ASSERT_TRUE(second.start(blocker.serverPort(), QHostAddress::LocalHost));
    EXPECT_GT(second.port(), blocker.serverPort());
    // Strictly below: kPortTries attempts starting at port p reach p + kPortTries - 1 at most.
    EXPECT_LT(second.port(), blocker.serverPort() + TableHost::kPortTries);
    EXPECT_TRUE(
        second.link(QStringLiteral("192.168.1.20"))
            .startsWith(QStringLiteral("http://192.168.1.20:%1/tisch.html#").arg(second.port())));
    EXPECT_EQ(second.link(QStringLiteral("::1")).section(QLatin1Char('/'), 2, 2),
              QStringLiteral("[::1]:%1").arg(second.port()));
}

TEST_F(Host, ServesOnlyThePagesFilesByGetAndHead) {
    const QByteArray page = get("GET /tisch.html HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK\r\n")) << page.toStdString();
    EXPECT_TRUE(page.contains("Content-Type: text/html; charset=utf-8\r\n"));
    EXPECT_TRUE(page.endsWith("<title>Tisch</title>"));
    // "/" gives index.html: tisch.html would end with its title instead.
    EXPECT_TRUE(get("GET / HTTP/1.1\r\n\r\n").endsWith("<!doctype html>"));
    // The ways out are spelled differently: plain dots, encoded dots, a doubled slash, an encoded
    // backslash and a climb through a folder that does not exist. The last target names a real
    // file but adds a query, and it is not found either.
    for (const QByteArray target :
         {"/../geheim.html", "/%2e%2e/geheim.html", "//geheim.html", "/..%5cgeheim.html",
          "/x/../../geheim.html", "/tisch.html?t=1"}) {
        const QByteArray answer = get("GET " + target + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 Not Found\r\n")) << target.toStdString();
        // The file's whole content is this one word, so if it were served, it would stand at the
        // very end of the answer.
        EXPECT_FALSE(answer.contains("geheim\r") || answer.endsWith("geheim"));
    }
    // HEAD: the same head as GET, and not a byte of the body.
    QByteArray head = get("HEAD /tisch.html HTTP/1.1\r\nHost: x\r\n\r\n");
    // indexOf() finds where the blank line starts, and 4 more bytes keep it in the head. All
    // headers are compared, so one that changes between two answers, such as a date, would break
    // this check.
    EXPECT_EQ(head, page.left(page.indexOf("\r\n\r\n") + 4));
    EXPECT_TRUE(get("HEAD /geheim.html HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404"));
    const QByteArray post = get("POST /tisch.html HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(post.startsWith("HTTP/1.1 405")) << post.toStdString();
    // A 405 answer has to name the methods that are allowed.
    EXPECT_TRUE(post.contains("\r\nAllow: GET, HEAD\r\n"));
    // This is the live channel's path. Asked for without the upgrade headers, it is a bad request
    // and not a missing page.
    EXPECT_TRUE(get("GET /tisch HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 400"));
    // The length, 7 + 4 = 11 bytes, is given because the zero bytes inside would otherwise end the
    // text early.
    EXPECT_TRUE(
        get(QByteArray("\x16\x03\x01\x02\x00\x01\x00\r\n\r\n", 11)).startsWith("HTTP/1.1 400"));
    // No blank line ever ends this head, so the host has to give up on its size alone.
    const QByteArray large = get("GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a'));
    EXPECT_TRUE(large.startsWith("HTTP/1.1 431")) << large.toStdString();
}

TEST_F(Host, AThousandIdleConnectionsLockNobodyOut) {
    // Held by pointer because a QTcpSocket can be neither copied nor moved, and kept to the end so
    // that this side closes none of them early.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 1000; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    // Every attempt settles, connected or turned away; on a busy machine the first idle ones may
    // already have been closed for idleness by then, so the host's count is watched throughout.
    int most = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            // The condition does two jobs: each pass samples the host's count for the peak and
            // then asks whether all the sockets have settled.
            most = std::max(most, host->pageConnections());
            return std::all_of(idle.begin(), idle.end(), [](const auto& socket) {
                return socket->state() == QAbstractSocket::ConnectedState ||
                       socket->state() == QAbstractSocket::UnconnectedState;
            });
        },
        60000);
    EXPECT_TRUE(settled);
    // Without this, a host that counted nothing would pass the upper bound below.
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 256);
    EXPECT_LE(host->pageConnections(), 256);
    // A phone that asks for the page still gets it, and one that joins still sees the fight.
    EXPECT_TRUE(get("GET /tisch.html HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    auto client = viewer();
    fight.roundCount = 7;
    publish();
    EXPECT_EQ(client->waitFor("ansicht")["runde"], 7);
}

TEST_F(Host, TheHandshakeChecksTheOrigin) {
    // A foreign site, the right address with a wrong port, and the literal "null" that browsers
    // send for a page without an origin of its own.
    for (const QString& origin : {QStringLiteral("http://evil.example"),
                                  QStringLiteral("http://127.0.0.1:1"), QStringLiteral("null")}) {
        LiveClient client(port, origin);
        EXPECT_FALSE(client.waitConnected()) << origin.toStdString();
    }
    LiveClient good(port);
    EXPECT_TRUE(good.waitConnected());
}

TEST_F(Host, BadMessagesAreRefusedClearlyAndClosed) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Each text goes out on a new connection that has not joined. The second differs from the
    // third only in the doubled key, yet gets its own message, so the form is checked before the
    // question of joining. A parser may quietly keep just one of two equal keys; the host has to
    // refuse them.
    const std::vector<Case> cases{
        {"{nicht json", "Die Nachricht ist kein gültiges JSON."},
        {R"({"art":"wuerfeln","kaempfer":1,"kaempfer":1})",
         "Das Feld „kaempfer“ steht mehr als einmal da."},
        {R"({"art":"wuerfeln","kaempfer":1})", std::string(kJoinFirst)},
        {joinText("ABCD2345"), std::string(kWrongKey)},
        {writeDeviceMessage(ReturnMessage{std::string(64, 'a'), "Anna"}),
         std::string(kWrongDevice)},
    };
    for (const Case& c : cases) {
        LiveClient client(port);
        ASSERT_TRUE(client.waitConnected());
        client.send(c.text);
        EXPECT_EQ(client.waitFor("abgelehnt")["meldung"], c.message) << c.text;
        EXPECT_TRUE(client.waitClosed()) << c.text;
    }
    LiveClient binary(port);
    ASSERT_TRUE(binary.waitConnected());
    // The length is given because the first byte is zero.
    binary.socket.sendBinaryMessage(QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(binary.waitFor("abgelehnt")["meldung"], std::string(kTextOnly));
    EXPECT_TRUE(binary.waitClosed());
    // Too large: the channel itself closes before the host reads a byte of it.
    LiveClient large(port);
    ASSERT_TRUE(large.waitConnected());
    // One byte over the limit.
    large.send(std::string(kMaxMessageBytes + 1, ' '));
    EXPECT_TRUE(large.waitClosed());
    EXPECT_EQ(large.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
}

TEST_F(Host, TheDeviceBeyondTheLimitIsToldWhyAndAPlaceThatFreesUpIsTaken) {
    // All at once, as a full room would.
    std::vector<std::unique_ptr<LiveClient>> devices;
    for (int i = 0; i < TableHost::kMaxDevices; ++i)
        devices.push_back(std::make_unique<LiveClient>(port));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        ASSERT_TRUE(devices[i]->waitConnected());
        devices[i]->send(joinText(viewerToken(), "Gerät " + std::to_string(i + 1)));
    }
    // The views are awaited in a second pass, so the joins overlap instead of running one after
    // another.
    for (const auto& device : devices)
        ASSERT_FALSE(device->waitFor("ansicht").is_null());
    ASSERT_EQ(host->devices().size(), static_cast<std::size_t>(TableHost::kMaxDevices));
    LiveClient late(port); // its handshake, the reason and the close may come all at once
    EXPECT_EQ(late.waitFor("voll")["meldung"], std::string(kTableFull));
    EXPECT_TRUE(late.waitClosed());
    EXPECT_EQ(host->liveConnections(), TableHost::kMaxDevices);
    // Destroying the client closes its side, but the host notices only while events run; hence the
    // wait for its count.
    devices.front().reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return host->liveConnections() == TableHost::kMaxDevices - 1; }, 5000));
    EXPECT_NE(viewer("Nachzügler"), nullptr);
}

// What the program writes to its log while a test runs; the wire writes from its own thread.
std::mutex logGuard;
// Points at the list of the test that is collecting, or is null when none is. Access needs
// logGuard.
QStringList* logLines = nullptr;

// Qt takes a plain function pointer here, so the list has to be reached through a global. Nothing
// is passed on to the handler installed before.
void keepLogLine(QtMsgType, const QMessageLogContext&, const QString& text) {
    const std::lock_guard locked(logGuard);
    if (logLines != nullptr)
        logLines->append(text);
}

TEST_F(Host, RefusedConnectionsAreLoggedOnceAMinuteAnAddressAndNothingElseIsWritten) {
    QStringList lines;
    {
        const std::lock_guard locked(logGuard);
        logLines = &lines;
    }
    const QtMessageHandler before = qInstallMessageHandler(keepLogLine);
    // Ten refusals from one address, half in the handshake and half after a bad message. Together
    // they may leave one line, and it names the reason of the first.
    for (int i = 0; i < 5; ++i) {
        LiveClient foreign(port, QStringLiteral("http://evil.example"));
        EXPECT_FALSE(foreign.waitConnected());
        LiveClient rude(port);
        ASSERT_TRUE(rude.waitConnected());
        rude.send("{nicht json");
        EXPECT_TRUE(rude.waitClosed());
    }
    QTest::qWait(200); // a late line would come now
    qInstallMessageHandler(before);
    // Held to the end of the test: a writer that was already inside keepLogLine() has finished by
    // now, and a later one finds null instead of the local list.
    const std::lock_guard locked(logGuard);
    logLines = nullptr;
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0].toStdString(),
              "Spieltisch: Verbindung von 127.0.0.1 abgelehnt (die Seite stammt nicht von diesem "
              "Programm); weitere von dort bleiben eine Minute ungemeldet.");
}

TEST_F(Host, TenWrongTokensLockTheAddressOut) {
    // A refusal closes the channel, so each try needs a new connection. The tenth still gets the
    // ordinary answer; the lock shows from the eleventh on.
    for (int i = 0; i < 10; ++i) {
        LiveClient client(port);
        ASSERT_TRUE(client.waitConnected());
        client.send(joinText("ABCD2345"));
        ASSERT_EQ(client.waitFor("abgelehnt")["meldung"], std::string(kWrongKey));
    }
    // Even the right token is refused now, before the handshake.
    LiveClient locked(port);
    EXPECT_FALSE(locked.waitConnected());
    // A new session starts clean.
    ASSERT_TRUE(host->start(port, QHostAddress::LocalHost));
    // viewer() reads the token from the link again, so this holds whether or not start() changed
    // it.
    EXPECT_NE(viewer(), nullptr);
}

TEST_F(Host, AFloodOfMessagesClosesTheConnection) {
    auto client = viewer();
    // The fighter asked for goes 2, 1, 2, 1 and so on, so no request repeats the one before it.
    // Nothing is awaited in between.
    for (int i = 0; i < 40; ++i)
        client->send(writeDeviceMessage(SeatRequestMessage{3 - (i % 2 + 1)}));
    EXPECT_EQ(client->waitFor("abgelehnt")["meldung"], std::string(kTooManyMessages));
    EXPECT_TRUE(client->waitClosed());
}

TEST_F(Host, ADeviceRollsOnlyForItsFighterAndOnlyWhileAsked) {
    std::string token;
    auto anna = roller(1, token, "Anna");
    auto ben = viewer("Ben");
    QSignalSpy proposed(host.get(), &TableHost::diceProposed);

    anna->send(writeDeviceMessage(DiceMessage{1, {"3", "15", "4"}}));
    EXPECT_EQ(anna->waitFor("fehler")["meldung"], std::string(kNoDiceAsked));
    // No dice are asked for here either, but Ben hears that he has no seat: the seat is checked
    // first.
    ben->send(writeDeviceMessage(DiceMessage{1, {"3"}}));
    EXPECT_EQ(ben->waitFor("fehler")["meldung"], std::string(kNotSeated));

    host->openDice("1W6", "2W6");
    const Json asked = anna->waitFor("ansicht")["wuerfel"];
    // Fighter 1 has 1W6, so one damage die, the attack and one more throw make three fields.
    // Fighter 2's dice are not among them.
    ASSERT_EQ(asked["felder"].size(), 3U);
    EXPECT_EQ(asked["felder"][0]["name"], "Kämpfer 1: Schaden, 1. W6");
    // Ties an answer to this request; the answers below have to carry it.
    const std::uint32_t number = asked["anfrage"];
    EXPECT_FALSE(ben->waitFor("ansicht").contains("wuerfel"));

    anna->send(writeDeviceMessage(DiceMessage{number, {"3", "21", "4"}}));
    const Json error = anna->waitFor("wuerfe_fehler");
    // Fields count from zero: 1 is the second one, the attack, where 21 is more than a W20 can
    // show.
    EXPECT_EQ(error["feld"], 1);
    EXPECT_EQ(error["meldung"], "Der Wurf „21“ im Feld „Kämpfer 1: Angriff, W20“ liegt außerhalb: "
                                "er muss eine ganze Zahl von 1 bis 20 sein.");
    // Good throws under a wrong number are treated as if no dice were asked for.
    anna->send(writeDeviceMessage(DiceMessage{number + 1, {"3", "15", "4"}}));
    EXPECT_EQ(anna->waitFor("fehler")["meldung"], std::string(kNoDiceAsked));
    // None of the refused answers may have reached the program.
    EXPECT_EQ(proposed.count(), 0);

    anna->send(writeDeviceMessage(DiceMessage{number, {"3", " 15", "4"}}));
    const Json taken = anna->waitFor("wuerfe_angenommen");
    EXPECT_EQ(taken["anfrage"], number);
    EXPECT_EQ(taken["meldung"], std::string(kDiceTaken));
    ASSERT_EQ(proposed.count(), 1);
    EXPECT_EQ(proposed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(proposed.at(0).at(1).toString(), QStringLiteral("Anna"));
    // The places of the three throws in the list for the whole round: 0 is the damage die and 3
    // the attack. Places 1 and 2 are left out, which fits fighter 2's 2W6.
    EXPECT_EQ(proposed.at(0).at(2).value<QList<int>>(), (QList<int>{0, 3, 4}));
    // The space in front of " 15" is gone by the time the throw is passed on.
    EXPECT_EQ(proposed.at(0).at(3).toStringList(), (QStringList{"3", "15", "4"}));

    // The game master typed the attack himself: a resend is acknowledged and told so.
    host->setDiceTaker(
        [](int, const QString&, const QList<int>&, const QStringList&) { return QList<int>{3}; });
    anna->send(writeDeviceMessage(DiceMessage{number, {"3", "16", "4"}}));
    EXPECT_EQ(anna->waitFor("wuerfe_angenommen")["meldung"],
              "Die Würfe sind beim Spielleiter. Der Spielleiter hat „Kämpfer 1: Angriff, W20“ "
              "selbst eingetragen; dort gilt sein Wurf.");

    host->closeDice();
    EXPECT_FALSE(anna->waitFor("ansicht").contains("wuerfel"));
}

TEST_F(Host, ADeviceKeepsItsSeatByTokenUntilRemoved) {
    std::string token;
    auto anna = roller(2, token, "Anna");
    EXPECT_EQ(anna->waitFor("ansicht")["rolle"], "würfelt für Kämpfer 2");
    anna.reset(); // the Wi-Fi is gone
    // The entry outlives the connection and is only marked as not connected. The size is tested
    // first, so the index is valid.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return host->devices().size() == 1 && !host->devices()[0].connected; }, 5000));
    ASSERT_EQ(host->devices().size(), 1U);
    EXPECT_EQ(host->devices()[0].state(), "getrennt");

    // Another phone with the same name is only a viewer; the token brings the seat back.
    auto impostor = viewer("Anna");
    // viewer() has already waited for the view, so it is read from the last frame received and not
    // awaited again.
    EXPECT_EQ(Json::parse(impostor->received.last().toStdString())["rolle"], "schaut zu");
    LiveClient back(port);
    ASSERT_TRUE(back.waitConnected());
    back.send(writeDeviceMessage(ReturnMessage{token, "Anna"}));
    const Json view = back.waitFor("ansicht");
    EXPECT_EQ(view["rolle"], "würfelt für Kämpfer 2");
    EXPECT_EQ(view["kaempfer"], 2);

    // Looked up by fighter, because the impostor goes by the same name.
    const DeviceId id =
        std::find_if(host->devices().begin(), host->devices().end(), [](const DeviceEntry& d) {
            return d.fighter == 2;
        })->id;
    host->remove(id);
    EXPECT_EQ(back.waitFor("abgelehnt")["meldung"], std::string(kRemoved));
    EXPECT_TRUE(back.waitClosed());
    LiveClient revoked(port);
    ASSERT_TRUE(revoked.waitConnected());
    // Removal ends the token too: on a new connection it is answered like that of an unknown
    // device.
    revoked.send(writeDeviceMessage(ReturnMessage{token, "Anna"}));
    EXPECT_EQ(revoked.waitFor("abgelehnt")["meldung"], std::string(kWrongDevice));
}

TEST_F(Host, AHiddenValueIsInNoFrameSent) {
    std::string token;
    auto second = roller(2, token, "Ben");
    auto watcher = viewer("Tisch");
    host->setOptions({false, true});
    fight.roundCount = 3;
    publish();
    host->openDice("1W6", "1W6");
    // Only the waiting matters here: the frames have to arrive before they are searched. The loops
    // below cover the earlier ones too.
    watcher->waitFor("ansicht");
    second->waitFor("ansicht");
    for (const QString& frame : watcher->received)
        EXPECT_FALSE(frame.contains(QStringLiteral("4711")) ||
                     frame.contains(QStringLiteral("8811")));
    // Only fighter 1's value is ruled out here; 8811 belongs to the fighter this device rolls for.
    for (const QString& frame : second->received)
        EXPECT_FALSE(frame.contains(QStringLiteral("4711")));
    // Shows that the dice request did arrive, so the checks above had something to search.
    EXPECT_TRUE(
        second->received.join(QString()).contains(QStringLiteral("Kämpfer 2: Angriff, W20")));
    EXPECT_FALSE(watcher->received.join(QString()).contains(QStringLiteral("W20")));
}

} // namespace
} // namespace kampf

namespace kampf {
namespace {

TEST_F(Host, SilentAndUnjoinedConnectionsAreClosed) {
    std::chrono::milliseconds ahead{0};
    // The real clock plus an offset that the test raises, so long limits pass without being waited
    // for.
    host->setClock([&ahead] { return table::Clock::now() + ahead; });
    LiveClient unjoined(port);
    ASSERT_TRUE(unjoined.waitConnected());
    ahead = TableHost::kJoinTimeout;
    EXPECT_TRUE(unjoined.waitClosed(3000));

    // A phone whose Wi-Fi went away answers no ping: a raw socket that joins and then reads
    // nothing looks just like it.
    QTcpSocket quiet;
    quiet.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(quiet.waitForConnected(5000));
    quiet.write(liveHead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet.bytesAvailable() > 0; }, 5000));
    // After 101 the socket speaks frames. A plain QTcpSocket answers no ping by itself, and the
    // test sends nothing more than the join.
    ASSERT_TRUE(quiet.readAll().startsWith("HTTP/1.1 101"));
    quiet.write(clientFrame(joinText(viewerToken(), "Schläfer")));
    // The raw socket has no waitFor(), so the host's device list has to tell when the join went
    // through.
    const bool joined = QTest::qWaitFor([&] { return host->devices().size() == 1; }, 5000);
    ASSERT_TRUE(joined);
    auto awake = viewer("Wach");

    // A ping and a "lebt" each interval; the awake one answers, and the quiet one is gone once
    // the silence limit has passed, the awake one still there.
    for (auto silence = TableHost::kPingInterval; silence <= TableHost::kSilenceLimit;
         silence += TableHost::kPingInterval) {
        // Time moves one interval at a step, with a real pause of two watch intervals, so that the
        // host can ping and the awake client can answer. A single jump past the limit would make
        // both look silent.
        ahead += TableHost::kPingInterval;
        QTest::qWait(static_cast<int>(2 * TableHost::kWatchInterval.count()));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->liveConnections() == 1; }, 3000));
    ASSERT_EQ(host->devices().size(), 1U);
    EXPECT_EQ(host->devices()[0].name, "Wach");
    EXPECT_FALSE(awake->closed);
    EXPECT_GE(awake->alive, 3);
}

} // namespace
} // namespace kampf
