#pragma once

#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWebSocket>
#include <nlohmann/json.hpp>

namespace kampf {

// A device on the live channel, as a test drives it: it keeps every text frame it got.
class LiveClient {
public:
    explicit LiveClient(quint16 port, const QString& origin = {}) : port_(port) {
        // The host's "lebt" each second is counted apart, so that the newest frame kept is
        // what the host said.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            if (text == QLatin1String(R"({"art":"lebt"})"))
                ++alive;
            else
                received << text;
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/tisch").arg(port)));
        request.setRawHeader(
            "Origin",
            (origin.isEmpty() ? QStringLiteral("http://127.0.0.1:%1").arg(port) : origin).toUtf8());
        socket.open(request);
    }

    bool waitConnected() {
        // A disconnect ends the wait early, so the state is checked again to tell success from
        // refusal.
        return QTest::qWaitFor(
                   [this] { return socket.state() == QAbstractSocket::ConnectedState || closed; },
                   5000) &&
               socket.state() == QAbstractSocket::ConnectedState;
    }

    void send(const std::string& text) { socket.sendTextMessage(QString::fromStdString(text)); }

    // The newest frame whose "art" is `art`, waiting for one to come; null when none came.
    nlohmann::json waitFor(const std::string& art, int timeoutMs = 5000) {
        nlohmann::json found;
        (void)QTest::qWaitFor(
            [&] {
                // The scan runs from the newest frame down to seen_. A match at index 3 of five
                // frames sets seen_ to 4, so the next call looks at index 4 and later; older
                // frames are skipped for good, whatever their "art".
                for (qsizetype i = received.size() - 1; i >= seen_; --i) {
                    auto json = nlohmann::json::parse(received[i].toStdString());
                    if (json["art"] == art) {
                        found = json;
                        seen_ = i + 1;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    bool waitClosed(int timeoutMs = 5000) {
        return QTest::qWaitFor([this] { return closed; }, timeoutMs);
    }

    QWebSocket socket;
    QStringList received;
    int alive = 0;
    bool closed = false;

private:
    quint16 port_;
    qsizetype seen_ = 0;
};

} // namespace kampf
