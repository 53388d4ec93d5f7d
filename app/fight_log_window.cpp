/*
 * Shows the rounds of a fight as a table in a modeless window, and copies them to the clipboard or
 * saves them as CSV. The window pulls the main window's history into its model through follow(),
 * both when it is shown and on fightChanged while it is visible. The model tells the view only
 * about the rows that differ, and reads the rounds for its cells in blocks. Copying and saving
 * pull the history again first, then turn the model's whole list of rounds into text. The first
 * time the window is shown, it is also placed so that it covers as little of the fight as
 * possible.
 */
#include "app/fight_log_window.h"

#include "app/file_writing.h"
#include "app/forecast_panel.h"
#include "app/tform1.h"
#include "engine/round_report.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "shell/fight_log_table.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace kampf {

namespace {

// The length comes from the view, so the text needs no terminating zero.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The name is empty when the user cancels, which saveClick() takes as "write nothing".
QString askForCsvFile(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Kampfverlauf speichern"),
                                        QStringLiteral("kampfverlauf.csv"),
                                        QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
}

// Smaller than this, the log is more use on top of something than squeezed beside it.
constexpr int kLeastWidth = 480;
constexpr int kLeastHeight = 160;
constexpr int kGap = 8;

} // namespace

// All rectangles are in screen coordinates, and the result is the window's area without its frame,
// hence the margins in each sum. With a screen of 1920 x 1040 at 0,0, a frame of 4, 24, 4, 4 and a
// covered area ending at x = 1023, the log would start at 1024 + 8 + 4 = 1036 and get min(900,
// 1916 - 1036) = 880 pixels of width, enough to stand beside.
QRect placeLog(const QRect& screen, const QRect& window, const QRect& covered, QSize preferred,
               const QMargins& frame) {
    const QRect inner = screen.marginsRemoved(frame);
    // Beside: right of the covered area, from its top down.
    const int besideLeft = covered.right() + 1 + kGap + frame.left();
    const int besideWidth = std::min(preferred.width(), inner.right() + 1 - besideLeft);
    if (besideWidth >= kLeastWidth) {
        const int top = std::max(covered.top(), inner.top());
        return {besideLeft, top, besideWidth,
                std::min(preferred.height(), inner.bottom() + 1 - top)};
    }
    // Below the main window's designed area, which holds nothing beneath its last line.
    const int width = std::min(preferred.width(), inner.width());
    // The width is capped at the inner width first, so the upper bound is never below the lower
    // one, as std::clamp requires.
    const int left = std::clamp(window.left(), inner.left(), inner.right() + 1 - width);
    const int belowTop = std::max(window.bottom(), covered.bottom()) + 1 + kGap + frame.top();
    const int belowHeight = std::min(preferred.height(), inner.bottom() + 1 - belowTop);
    if (belowHeight >= kLeastHeight)
        return {left, belowTop, width, belowHeight};
    // No room anywhere: at the bottom of the screen, where it covers the least of the fight.
    const int height = std::min(preferred.height(), inner.height());
    return {left, inner.bottom() + 1 - height, width, height};
}

// Rounds shared with the new history stay untouched, so the view keeps its rows for them. If ten
// rounds are shown and the new history has nine, the first eight shared, rows 8 and 9 are removed
// and row 8 is inserted. Row ranges in Qt's begin calls include their last row, hence the - 1.
void FightLogModel::follow(const FightHistory& rounds) {
    const std::size_t kept = rounds_.sharedRounds(rounds);
    // The block read by round() may hold rounds that are about to be replaced. Emptied, it matches
    // no row, so the next call reads anew.
    nearby_.clear();
    if (kept < rounds_.size()) {
        beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(rounds_.size()) - 1);
        if (kept == 0)
            rounds_.clear();
        while (rounds_.size() > kept)
            rounds_.takeBack();
        endRemoveRows();
    }
    if (kept < rounds.size()) {
        beginInsertRows({}, static_cast<int>(kept), static_cast<int>(rounds.size()) - 1);
        // Taking over the whole history is right although only the tail is announced: the first
        // `kept` rounds are the same in both.
        rounds_ = rounds;
        endInsertRows();
    }
}

// The view asks for one cell at a time, so a block of up to 64 rounds is read at once and serves
// the cells around it. Row 130 loads the rounds from 128 up to 191, or to the end of the history.
// `row` must be an existing row, and the reference holds only until another block is loaded or
// follow() runs.
const PlayedRound& FightLogModel::round(int row) const {
    constexpr std::size_t kNearby = 64;
    const auto index = static_cast<std::size_t>(row);
    if (index < nearbyFrom_ || index >= nearbyFrom_ + nearby_.size()) {
        nearby_.clear();
        nearbyFrom_ = index - index % kNearby;
        FightHistory::Iterator it(&rounds_, nearbyFrom_);
        for (std::size_t i = nearbyFrom_; i < std::min(rounds_.size(), nearbyFrom_ + kNearby);
             ++i, ++it)
            nearby_.push_back(*it);
    }
    return nearby_[index - nearbyFrom_];
}

int FightLogModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rounds_.size());
}

int FightLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kLogColumns);
}

QVariant FightLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(
            logCell(round(index.row()), static_cast<std::size_t>(index.column())));
    }
    // Columns before the loser's are set flush right; the rest keep the view's default alignment.
    if (role == Qt::TextAlignmentRole && index.column() < static_cast<int>(kLogLoserColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FightLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kLogColumns))
        return {};
    return toQString(logHeadings()[static_cast<std::size_t>(section)]);
}

FightLogWindow::FightLogWindow(TForm1& window)
    : QDialog(&window), window_(window), model_(this), chooseFileName_(askForCsvFile) {
    setObjectName(QStringLiteral("Kampfverlauf"));
    setWindowTitle(QStringLiteral("Kampfverlauf"));
    setModal(false);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("Verlaufstabelle"));
    table_->setAccessibleName(QStringLiteral("Kampfverlauf, eine Zeile je Runde"));
    table_->setModel(&model_);
    table_->verticalHeader()->hide();
    // One fixed height for every row, taken from the font, so that it grows with larger text.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A highlighted heading is drawn bold, wider than the column fitted to its plain text:
    // "verloren" lost its end whenever a cell of the last column was current.
    table_->horizontalHeader()->setHighlightSections(false);
    copyButton_ = new QPushButton(QStringLiteral("Kopieren"), this);
    copyButton_->setObjectName(QStringLiteral("Kopieren"));
    saveButton_ = new QPushButton(QStringLiteral("Speichern…"), this);
    saveButton_->setObjectName(QStringLiteral("Speichern"));
    // Neither button closes the window on Enter.
    copyButton_->setAutoDefault(false);
    saveButton_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copyButton_);
    buttons->addWidget(saveButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(900, 360);

    // The main window's commands work from here too (Strg+Z above all): a shortcut of an action
    // counts in every window the action is added to.
    for (QAction* action : window_.findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            addAction(action);

    connectHandler(copyButton_, &QPushButton::clicked, this, &FightLogWindow::copyClick);
    connectHandler(saveButton_, &QPushButton::clicked, this, &FightLogWindow::saveClick);
    // A hidden log does no work for a change; showEvent() catches up on whatever it missed.
    connect(&window_, &TForm1::fightChanged, this, [this] {
        if (isVisible())
            follow();
    });
}

void FightLogWindow::showEvent(QShowEvent* event) {
    follow();
    // Only the first showing chooses a place, so a window the user has moved stays where it was
    // put.
    if (!placed_)
        placeFirstTime();
    QDialog::showEvent(event);
}

void FightLogWindow::placeFirstTime() {
    placed_ = true;
    const auto* events = window_.findChild<QWidget*>(QStringLiteral("GroupBox3"));
    const QRect panel = events->geometry().united(ForecastPanel::kPlace);
    const QWidget* client = window_.centralWidget();
    const QRect covered(client->mapToGlobal(panel.topLeft()), panel.size());
    // The minimum size stands for the designed area, so enlarging the main window does not push
    // the log further down.
    const QRect designed(client->mapToGlobal(QPoint(0, 0)), client->minimumSize());
    // The window manager's frame is known once a window has one; the main window's serves.
    const QRect outer = window_.frameGeometry();
    const QRect inner = window_.geometry();
    // Left, top, right and bottom: the distance by which the main window's frame reaches beyond
    // its content on each side. It is null where no frame is reported, and the values below then
    // stand in for it.
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (frame.isNull())
        frame = QMargins(4, 24, 4, 4);
    const QScreen* screen = window_.screen();
    setGeometry(placeLog(screen->availableGeometry(), designed, covered, size(), frame));
}

void FightLogWindow::follow() {
    // Asked before the model changes, because new rows would otherwise lie below the view and look
    // like a user who had scrolled back. rowAt() is negative when no row reaches the viewport's
    // lower edge, which means the last row is in view.
    const bool atEnd = model_.rowCount() == 0 || table_->rowAt(table_->viewport()->height()) < 0;
    model_.follow(window_.history());
    // The newest round stays in view, unless the user scrolled back to an older one.
    if (atEnd)
        table_->scrollToBottom();
}

void FightLogWindow::copyClick() {
    follow();
    QGuiApplication::clipboard()->setText(QString::fromStdString(logTabSeparated(model_.rounds())));
}

void FightLogWindow::saveClick() {
    follow();
    const QString path = chooseFileName_(this);
    if (!path.isEmpty())
        saveTo(path);
}

// writeAtomically() returns the reason for a failure, or an empty text when the file was written.
// The user has already seen the message box when this returns false.
bool FightLogWindow::saveTo(const QString& path) {
    const std::string csv = logCsv(model_.rounds());
    const QString problem = writeAtomically(path, csv);
    if (!problem.isEmpty()) {
        messageBox(QStringLiteral("Der Kampfverlauf konnte nicht in „%1“ gespeichert werden: %2")
                       .arg(QDir::toNativeSeparators(path), problem),
                   QStringLiteral("Fehler"), mb::OkCancel);
    }
    return problem.isEmpty();
}

} // namespace kampf
