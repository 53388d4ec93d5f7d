#pragma once

#include "engine/fight_history.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QPushButton;
class QTableView;

namespace kampf {

class TForm1;

// The rows of the fight log: the rounds the window has shown, kept in step with the main
// window's history by appending, removing or replacing only what differs. The history is
// shared with the window's, not copied round by round.
class FightLogModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Makes the rows those of `rounds`. A round taken back removes its row, a new round adds
    // one, and a history replaced as a whole (a new fight) replaces them all.
    void follow(const FightHistory& rounds);
    const FightHistory& rounds() const { return rounds_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The round of `row`. A view asks for the cells of neighbouring rows one after the other,
    // so the rounds around the last one asked for are kept, played again in one go.
    const PlayedRound& round(int row) const;

    FightHistory rounds_;
    mutable std::vector<PlayedRound> nearby_;
    mutable std::size_t nearbyFrom_ = 0;
};

// Where the log opens the first time: beside `covered` (the event panel and the forecast, on
// the screen) when `screen` leaves room enough there, else below `window` (the main window's
// designed client area), else as low on the screen as it goes. `frame` is what the window
// manager adds around the client area. Returns the client area's rectangle.
QRect placeLog(const QRect& screen, const QRect& window, const QRect& covered, QSize preferred,
               const QMargins& frame);

// "Kampfverlauf": a window of its own, owned by the main window and not modal, with one row
// per round of the current fight. "Kopieren" puts the table on the clipboard tab-separated,
// "Speichern…" writes it as a CSV file. It follows the main window while it is open and
// catches up when it is opened again.
class FightLogWindow : public QDialog {
    Q_OBJECT

public:
    explicit FightLogWindow(TForm1& window);

    // Asks where to save; returns an empty text when the user cancels. A file dialog by
    // default; tests put their own answer here.
    using FileNameChooser = std::function<QString(QWidget* parent)>;
    void setFileNameChooser(FileNameChooser chooser) { chooseFileName_ = std::move(chooser); }

    const FightLogModel& model() const { return model_; }

    // The button handlers.
    void copyClick();
    void saveClick();

    // Writes the log as CSV to `path`, all or nothing. Shows a German message box and returns
    // false when the file cannot be written.
    bool saveTo(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The first time the log opens it takes its place beside or below what it must not cover;
    // afterwards it stays where the user put it.
    void placeFirstTime();
    void follow();

    bool placed_ = false;
    TForm1& window_;
    FightLogModel model_;
    QTableView* table_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    FileNameChooser chooseFileName_;
};

} // namespace kampf
