#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace kampf {

// A small web server over QTcpServer (GET, and HEAD for the headers alone): it serves the
// page's own files from one folder and hands a WebSocket handshake for the live channel on to
// whoever asked for it. Chosen over Qt's HTTP server module, which in Debian's Qt 6.4 is a
// technical preview with no limits on request size or connections and an API that changes
// after 6.4; here the rules (which head, which path) are plain C++ in table/ and this class
// only moves bytes.
//
// Every connection has kHeadTimeout to send its request head, at most kMaxHeadBytes long;
// beyond kMaxConnections open connections the oldest one is closed, so that idle connections
// cannot lock out a phone that asks for the page. One request per connection: the answer
// ends it.
class PageServer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHeadTimeout{10000};
    static constexpr int kMaxConnections = 256;

    // `upgrade` takes a socket whose head asks for the live channel; its head stays unread.
    PageServer(std::filesystem::path root, std::function<void(QTcpSocket*)> upgrade,
               QObject* parent = nullptr);
    ~PageServer() override;

    // Listens on `address` from `port` on, trying the next ports when one is taken.
    bool listen(const QHostAddress& address, quint16 port, int tries);
    void close();
    bool isListening() const;
    quint16 port() const;
    QHostAddress address() const;
    // A test may shorten the time a head may take.
    void setHeadTimeout(std::chrono::milliseconds timeout) { headTimeout_ = timeout; }
    // Connections waiting for or being answered (not those handed on).
    int openConnections() const { return static_cast<int>(pending_.size()); }

private:
    void accept();
    void readHead(QTcpSocket* socket);
    // `headersOnly` (HEAD) leaves the body out but keeps its length.
    void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type,
                const QByteArray& body, bool headersOnly = false);
    void drop(QTcpSocket* socket);

    std::filesystem::path root_;
    std::function<void(QTcpSocket*)> upgrade_;
    QTcpServer* server_;
    QHash<QTcpSocket*, QTimer*> pending_;
    std::deque<QTcpSocket*> arrival_; // pending_'s sockets, oldest first
    std::chrono::milliseconds headTimeout_ = kHeadTimeout;
};

} // namespace kampf
