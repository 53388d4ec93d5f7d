#include "platform/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace kampf {

namespace {

MessageBoxHandler& installedHandler() {
    static MessageBoxHandler handler;
    return handler;
}

// A box that tells a press of one of its buttons from Escape and its close box: a question
// closed that way has no answer.
class AnswerBox : public QMessageBox {
public:
    bool closedWithoutAnswer() const { return closedWithoutAnswer_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel))
            closedWithoutAnswer_ = true;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (clickedButton() == nullptr)
            closedWithoutAnswer_ = true;
        QMessageBox::closeEvent(event);
    }

private:
    bool closedWithoutAnswer_ = false;
};

} // namespace

int titleWidthNeeded(const QString& caption) {
    // Window managers draw a title in a bold and usually larger font than the program's 11
    // pixels, beside the window's icon and its buttons; the measure errs on the wide side.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    constexpr int kIconAndButtons = 110;
    return QFontMetrics(font).horizontalAdvance(caption) + kIconAndButtons;
}

int messageBox(const QString& text, const QString& caption, int flags) {
    if (const MessageBoxHandler& handler = installedHandler()) {
        return handler(text, caption, flags);
    }
    return execMessageBox(text, caption, flags);
}

int execMessageBox(const QString& text, const QString& caption, int flags) {
    AnswerBox box;
    box.setWindowTitle(caption);
    // Plain text: a message may hold characters that rich text would swallow.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon((flags & 0xf0) == mb::IconError ? QMessageBox::Critical : QMessageBox::NoIcon);
    // A box sized by its text alone can be narrower than its title, which the window manager
    // then shortens ("Wiede…llung"); an empty row as wide as the title keeps it whole. Only the
    // width changes.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(titleWidthNeeded(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    if ((flags & 0x0f) == mb::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        const int pressed = box.exec();
        if (box.closedWithoutAnswer())
            return mb::IdCancel;
        return pressed == QMessageBox::Yes ? mb::IdYes : mb::IdNo;
    }
    const bool withCancel = (flags & 0x0f) == mb::OkCancel;
    box.setStandardButtons(withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    const int answer = box.exec();
    return answer == QMessageBox::Cancel ? mb::IdCancel : mb::IdOk;
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

} // namespace kampf
