#pragma once

#include "platform/message_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace kampf::test {

// One box that went through messageBox.
struct ShownBox {
    QString text;
    QString caption;
    int flags = -1;

    friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

// Replaces the real message box for its lifetime: records every box, answers `answer`, and
// calls `onShow` while the box "is open", so a test can look at the windows at that moment.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        previous_ =
            setMessageBoxHandler([this](const QString& text, const QString& caption, int flags) {
                boxes.push_back({text, caption, flags});
                if (onShow) {
                    onShow(boxes.back());
                }
                return answer;
            });
    }
    ~MessageBoxRecorder() { setMessageBoxHandler(previous_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<ShownBox> boxes;
    int answer = mb::IdOk;
    std::function<void(const ShownBox&)> onShow;

private:
    MessageBoxHandler previous_;
};

// What a real QMessageBox showed.
struct RealBox {
    bool seen = false;
    QString title;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // texts, sorted
    int width = 0;
};

// Waits (polling from the event loop of the modal box) for the next application-modal
// QMessageBox, reads it into `out` and hands it to `work`, which must close it. Gives up after
// `timeoutMs` so a missing box leaves `out.seen` false instead of hanging the test.
inline void workNextRealBox(RealBox& out, std::function<void(QMessageBox*)> work,
                            int timeoutMs = 5000) {
    // Parented to the application, so a poll whose box never came is still freed at exit.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, clock, &out, work = std::move(work), timeoutMs] {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (box == nullptr) {
                             if (clock.elapsed() >= timeoutMs) {
                                 timer->stop();
                                 timer->deleteLater();
                             }
                             return;
                         }
                         timer->stop();
                         timer->deleteLater();
                         out.seen = true;
                         out.title = box->windowTitle();
                         out.text = box->text();
                         out.textFormat = box->textFormat();
                         out.icon = box->icon();
                         for (QAbstractButton* button : box->buttons()) {
                             out.buttons << button->text();
                         }
                         out.buttons.sort();
                         out.width = box->width();
                         work(box);
                     });
    timer->start();
}

// As workNextRealBox, pressing the box's `press` button.
inline void answerNextRealBox(RealBox& out, QMessageBox::StandardButton press,
                              int timeoutMs = 5000) {
    workNextRealBox(
        out,
        [press](QMessageBox* box) {
            if (QAbstractButton* button = box->button(press)) {
                button->click();
            } else {
                box->reject();
            }
        },
        timeoutMs);
}

// How a box is closed without pressing one of its buttons.
enum class CloseBy { Escape, CloseBox };

// As workNextRealBox, closing the box by Escape or by its close box.
inline void closeNextRealBox(RealBox& out, CloseBy how, int timeoutMs = 5000) {
    workNextRealBox(
        out,
        [how](QMessageBox* box) {
            if (how == CloseBy::Escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        },
        timeoutMs);
}

} // namespace kampf::test
