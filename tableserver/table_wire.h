#pragma once

#include "table/limits.h"
#include "table/table_view.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace kampf {

class PageServer;

// What the table shows at one moment, handed from the window's thread to the wire's whole and
// never changed after: the frames are built from it on the wire's thread.
struct TableSnapshot {
    table::TableFrameInput input;
    table::TableOptions options;
    std::optional<table::DiceRequest> dice;
    std::uint64_t serial = 0;
};

// The host's sockets on a thread of their own: the page server, the WebSocket server and every
// live connection live here, so that writing a frame to fifty phones never holds up the window.
// It knows no rule of the table beyond the transport's own limits (message size, the number of
// connections, the Origin, a locked-out address); every message goes to the host on the
// window's thread (a queued signal), and the host answers through the functions below, which
// run on this object's thread (call them with QMetaObject::invokeMethod). A connection is known
// by a number that is never used twice.
class TableWire : public QObject {
    Q_OBJECT

public:
    using ConnectionId = quint64;
    static constexpr qint64 kBacklogLimit = 64 * 1024;
    // Connections beyond the limit that are told why before they close, at one time; any more
    // are cut off at once.
    static constexpr int kTurnedAwayAtOnce = 8;

    // `lockedOut` says whether an address may not even open the live channel; it is asked on
    // this object's thread and must be safe to call there.
    TableWire(std::filesystem::path site, std::function<bool(const std::string&)> lockedOut,
              int maxConnections, std::chrono::milliseconds joinTimeout,
              std::chrono::milliseconds closeGrace);
    ~TableWire() override;

    bool listen(const QHostAddress& address, quint16 port, int tries);
    // Sends `farewell` to every connection, closes them all and stops listening.
    void stop(const QString& farewell);
    const PageServer& pages() const { return *pages_; }

    // The newest view: its frames go to every admitted connection (the newest one only, once
    // the connection has taken what it got before).
    void show(const std::shared_ptr<const TableSnapshot>& snapshot);
    // The connection gets the frames for `kind` (0 viewer, 1 or 2 a fighter's device) from now
    // on, the newest one at once.
    void admit(ConnectionId id, int kind);
    void send(ConnectionId id, const QString& text);
    // Sends `text`, then closes with a policy violation; `why` goes to the log.
    void refuse(ConnectionId id, const QString& text, std::string_view why);
    // Closes gracefully: what was queued goes out first.
    void close(ConnectionId id);
    void abort(ConnectionId id);
    void abortAll();
    void ping(ConnectionId id);

    // The LAN addresses this computer has, IPv4 first, loopback last; an IPv6 one in brackets.
    static QStringList ownAddresses();
    static QString hostPart(const QHostAddress& address);

    // Frames written so far; read from any thread.
    std::uint64_t framesSent() const { return framesSent_.load(); }

signals:
    void opened(kampf::TableWire::ConnectionId id, const QString& address);
    void received(kampf::TableWire::ConnectionId id, const QString& text);
    void binaryReceived(kampf::TableWire::ConnectionId id);
    void ponged(kampf::TableWire::ConnectionId id);
    // The connection is gone, whoever ended it.
    void closed(kampf::TableWire::ConnectionId id);
    void frameSent(std::uint64_t serial);

private:
    struct Connection {
        ConnectionId id = 0;
        QWebSocket* socket = nullptr;
        int kind = -1;             // -1 until admitted
        bool frameWaiting = false; // a newer frame waits until the backlog is taken
    };

    void upgrade(QTcpSocket* socket);
    void acceptLive();
    void sendFrame(Connection& connection);
    void drop(ConnectionId id, bool graceful);
    // Closes a socket that is no longer a connection; `graceful` lets what was queued go first.
    void release(QWebSocket* socket, bool graceful);
    Connection* find(ConnectionId id);
    std::vector<std::string> ownOrigins() const;
    // One line in the log for a refused connection, at most one a minute from one address.
    void logRefusal(const QHostAddress& address, std::string_view why);

    PageServer* pages_;
    QWebSocketServer* live_;
    std::function<bool(const std::string&)> lockedOut_;
    int maxConnections_;
    std::chrono::milliseconds closeGrace_;
    // In the order they opened, so that the oldest unadmitted one makes room when full.
    std::vector<Connection> connections_;
    ConnectionId lastId_ = 0;
    table::RefusalLog refusals_;
    int turningAway_ = 0; // handed to the handshake while full, not yet gone
    std::array<QString, 3> frames_;
    std::uint64_t serial_ = 0;
    std::atomic<std::uint64_t> framesSent_{0};
};

} // namespace kampf
