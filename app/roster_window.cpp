/*
 * Lists the kept fighters in a table and hands the buttons' work to the given RosterMenu. The name
 * in column 0, not the row number, identifies a fighter: chosenName() reads it, choose() searches
 * for it, and the rename and delete handlers pass it on. Those handlers write no cells themselves;
 * new contents arrive through follow(), which rewrites the table and restores the selection by
 * name.
 */
#include "app/roster_window.h"

#include "app/roster_menu.h"
#include "app/tform1.h"
#include "platform/application.h"
#include "roster/roster.h"
#include "shell/dialog_texts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kampf {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setAutoDefault(false); // Enter in the table closes nothing
    return made;
}

} // namespace

RosterWindow::RosterWindow(RosterMenu& roster, TForm1& window) : QDialog(&window), roster_(roster) {
    setObjectName(QStringLiteral("Kaempferliste"));
    setWindowTitle(fromUtf8(kRosterCaption));
    setModal(false);
    // The headings fix the number of columns, so a new heading needs a cell at the same place in
    // each RosterRow.
    table_ = new QTableWidget(0, static_cast<int>(kRosterHeadings.size()), this);
    table_->setObjectName(QStringLiteral("Kaempfertabelle"));
    table_->setAccessibleName(fromUtf8(kRosterTableName));
    QStringList headings;
    for (const std::string_view heading : kRosterHeadings)
        headings << fromUtf8(heading);
    table_->setHorizontalHeaderLabels(headings);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves on to the buttons instead of walking from cell to cell.
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    renameButton_ = button("Umbenennen", QStringLiteral("Umbenennen…"), this);
    deleteButton_ = button("Loeschen", QStringLiteral("Löschen"), this);
    exportButton_ = button("Exportieren", QStringLiteral("Exportieren…"), this);
    importButton_ = button("Importieren", QStringLiteral("Importieren…"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(renameButton_);
    buttons->addWidget(deleteButton_);
    buttons->addStretch();
    buttons->addWidget(exportButton_);
    buttons->addWidget(importButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(640, 320);

    connectHandler(renameButton_, &QPushButton::clicked, this, &RosterWindow::renameClick);
    connectHandler(deleteButton_, &QPushButton::clicked, this, &RosterWindow::deleteClick);
    connectHandler(exportButton_, &QPushButton::clicked, this, &RosterWindow::exportClick);
    connectHandler(importButton_, &QPushButton::clicked, this, &RosterWindow::importClick);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &RosterWindow::chosenChanged);
}

void RosterWindow::follow(const RosterRows& rows) {
    // Read before the rows change, because the table keeps its selection by position. With Anna
    // chosen in row 2 and a fighter added above her, row 2 shows someone else, and choose() moves
    // the selection to row 3.
    const QString chosen = chosenName();
    // Added rows have no items until the loop has filled them, so no name may be read from them
    // before that.
    table_->setRowCount(static_cast<int>(rows.rows().size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const RosterRow& cells = rows.rows()[static_cast<std::size_t>(row)];
        for (std::size_t column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(fromUtf8(cells[column]));
            if (column > 0 && column < 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // setItem() takes ownership and deletes the item that stood in the cell.
            table_->setItem(row, static_cast<int>(column), item);
        }
    }
    if (!choose(chosen))
        table_->clearSelection();
    // Called directly because the selection signal stays silent when the same row remains
    // selected, even if it now shows another fighter.
    chosenChanged();
}

void RosterWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes both when the window gains activation and when it loses it; only the gain
    // counts here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runHandler([this] { roster_.followFile(RosterMenu::Box::Later); });
}

QString RosterWindow::chosenName() const {
    const QList<QTableWidgetItem*> chosen = table_->selectedItems();
    return chosen.isEmpty() ? QString() : table_->item(chosen.first()->row(), 0)->text();
}

bool RosterWindow::choose(const QString& name) {
    for (int row = 0; row < table_->rowCount(); ++row) {
        // The comparison is exact, and of two equal names the upper row wins.
        if (table_->item(row, 0)->text() == name) {
            table_->selectRow(row);
            return true;
        }
    }
    return false;
}

QStringList RosterWindow::shownNames() const {
    QStringList names;
    for (int row = 0; row < table_->rowCount(); ++row)
        names << table_->item(row, 0)->text();
    return names;
}

void RosterWindow::chosenChanged() {
    const bool chosen = !chosenName().isEmpty();
    renameButton_->setEnabled(chosen);
    deleteButton_->setEnabled(chosen);
}

void RosterWindow::renameClick() {
    const QString name = chosenName();
    if (name.isEmpty())
        return;
    // An empty answer leaves the selection as it is.
    const QString renamed = roster_.renameFighter(name);
    if (!renamed.isEmpty())
        choose(renamed); // the fighter stays chosen under its new name
}

void RosterWindow::deleteClick() {
    const QString name = chosenName();
    if (!name.isEmpty())
        roster_.deleteFighter(name);
}

void RosterWindow::exportClick() {
    roster_.exportRoster();
}

void RosterWindow::importClick() {
    roster_.importRoster();
}

} // namespace kampf
