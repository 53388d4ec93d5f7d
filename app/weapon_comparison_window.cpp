/*
 * Fills a modeless dialog that has one tab per fighter, with a table of computed values for the
 * allowed weapon choices and a second table of refused weapons with their reasons. A change in the
 * fight, in a panel or of the check box leads to refresh(), which retires the running jobs and,
 * while the window is visible, starts new ones on a pool with a single thread. The worker touches
 * no widget: it posts rows and its end as queued calls to the window's own thread. Each tab's
 * generation number ties these calls to the state they were computed for, so late ones are
 * dropped. The selected row goes back to the desk through takeChoice().
 */
#include "app/weapon_comparison_window.h"

#include "app/tform1.h"
#include "platform/application.h"
#include "setup/weapon_catalog.h"
#include "shell/comparison_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

namespace kampf {

namespace {

// addRow() uses these numbers to index both the table's columns and row.cells, so the two must
// agree. buildTab() also relies on their order when it sets the widths from Damage up to, but not
// including, Bar.
constexpr int Weapon = kComparisonWeapon;
constexpr int Damage = kComparisonDamage;
constexpr int Bar = kComparisonBar;
constexpr int ColumnCount = kComparisonColumnCount;

constexpr int kSortRole = Qt::UserRole;      // what a click on the header sorts by
constexpr int kOrderRole = Qt::UserRole + 1; // the row's place in the weapon list
// Only the cell in the Weapon column carries this role and kModeRole, so a row's choice has to be
// read from that cell, whichever cell was clicked.
constexpr int kWeaponRole = Qt::UserRole + 2;
constexpr int kModeRole = Qt::UserRole + 3; // -1 for a weapon with one mode

// The size is passed along because a string_view need not end in a null character.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString fighterName(int fighterNumber) {
    return QStringLiteral("Kämpfer %1").arg(fighterNumber);
}

// A cell that sorts by its number (or its text) and, among equals, by the weapon list's order,
// so a sort by chance keeps equal weapons in the order of the list.
class ComparisonItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    // The table calls this to compare two cells of a column. The type of this cell alone picks the
    // kind of comparison, so a column sorts consistently only if its cells hold all numbers or all
    // texts.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(kSortRole);
        const QVariant theirs = other.data(kSortRole);
        int valueOrder = 0;
        if (mine.typeId() == QMetaType::Double) {
            const double a = mine.toDouble();
            const double b = theirs.toDouble();
            // For example, 0.25 against 0.5 gives -1, while 0.5 against 0.5 gives 0 and leaves the
            // decision to the list order.
            valueOrder = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            valueOrder = QString::localeAwareCompare(mine.toString(), theirs.toString());
        }
        return comparisonSortsBelow(valueOrder, data(kOrderRole).toInt(),
                                    other.data(kOrderRole).toInt());
    }
};

// The winning chance as a bar behind its figure.
class BarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in three layers: the style draws the cell without its text, then comes the bar, then
    // the figure on top. Were the text left in the option, the style would draw it first and the
    // bar would cover it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget != nullptr ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // The sort value doubles as the bar's length, as a share of 1. The clamp keeps the bar
        // inside its cell.
        const double share = std::clamp(index.data(kSortRole).toDouble(), 0.0, 1.0);
        QRect bar = opt.rect.adjusted(2, 3, -2, -3);
        // A cell 204 pixels wide leaves 200 for the bar after the margins; a share of 0.25 then
        // gives 50 pixels.
        bar.setWidth(static_cast<int>(std::lround(bar.width() * share)));
        // The view uses the same painter for other cells, so the changed pen must not outlast this
        // call.
        painter->save();
        painter->fillRect(bar, opt.palette.color(QPalette::Highlight).lighter(160));
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->drawText(opt.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        painter->restore();
    }
};

} // namespace

// One computation: a tab's choices in the fight it belongs to. The worker posts each row as it
// is done; `cancelled` stops it between rows once the fight has changed.
struct WeaponComparisonWindow::Job {
    int fighterNumber = 1;
    std::uint64_t generation = 0;
    // The job owns its fight and choices, so the worker reads nothing that the window may change
    // meanwhile.
    FightSetup fight;
    std::vector<WeaponChoice> choices;
    // Written by the window's thread and read by the worker, hence atomic.
    std::atomic<bool> cancelled{false};
};

// The main window is the dialog's Qt parent and so deletes it at the latest when it goes itself.
WeaponComparisonWindow::WeaponComparisonWindow(TForm1& window) : QDialog(&window), window_(window) {
    setObjectName(QStringLiteral("Waffenvergleich"));
    setWindowTitle(QStringLiteral("Waffenvergleich"));
    setModal(false);
    // One worker: a change stops the running rows, and the newest state is computed next.
    pool_.setMaxThreadCount(1);

    auto* layout = new QVBoxLayout(this);
    fromNow_ = new QCheckBox(QStringLiteral("ab jetzt"), this);
    fromNow_->setObjectName(QStringLiteral("abJetzt"));
    fromNow_->setToolTip(
        QStringLiteral("Aus den aktuellen LP des laufenden Kampfes rechnen statt aus vollen LP"));
    layout->addWidget(fromNow_);
    tabWidget_ = new QTabWidget(this);
    tabWidget_->setObjectName(QStringLiteral("Kaempfer"));
    layout->addWidget(tabWidget_, 1);
    for (int i = 0; i < 2; ++i) {
        // The number is set before buildTab(), which makes object names and captions from it. Tab
        // index 0 is fighter 1 and index 1 is fighter 2; takeChoice() relies on the same order.
        tabs_[static_cast<std::size_t>(i)].fighterNumber = i + 1;
        buildTab(tabs_[static_cast<std::size_t>(i)]);
    }
    auto* buttons = new QHBoxLayout;
    take_ = new QPushButton(QStringLiteral("Übernehmen"), this);
    take_->setObjectName(QStringLiteral("Uebernehmen"));
    take_->setToolTip(QStringLiteral("Waffe und Angriffsart ins Feld des Kämpfers setzen; "
                                     "übernommen wird erst mit „Werte übernehmen“"));
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("Schliessen"));
    buttons->addStretch();
    buttons->addWidget(take_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 600);

    connect(fromNow_, &QCheckBox::toggled, this, &WeaponComparisonWindow::refresh);
    // Connected only after the tabs are built: adding the first tab already changes the current
    // index, and updateTakeButton() needs take_, which is created later than the tabs.
    connect(tabWidget_, &QTabWidget::currentChanged, this,
            &WeaponComparisonWindow::updateTakeButton);
    connectHandler(take_, &QPushButton::clicked, this, &WeaponComparisonWindow::takeChoice);
    // Closing only hides the window and does not stop a running job; its rows still come in until
    // the next change makes refresh() cancel it.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(&window_, &TForm1::fightChanged, this, &WeaponComparisonWindow::refresh);
    connect(&window_, &TForm1::panelEdited, this, &WeaponComparisonWindow::refresh);
    updateTakeButton();
}

WeaponComparisonWindow::~WeaponComparisonWindow() {
    // The worker posts its rows to this window: it must be done before the window goes.
    for (Tab& tab : tabs_)
        stopJob(tab);
    // Jobs that have not started are dropped here. The wait then lasts for the row in work,
    // because the worker looks at the cancel flag before it begins another.
    pool_.clear();
    pool_.waitForDone();
}

void WeaponComparisonWindow::buildTab(Tab& tab) {
    auto* page = new QWidget(tabWidget_);
    const QString name = fighterName(tab.fighterNumber);
    page->setObjectName(QStringLiteral("Waffen%1").arg(tab.fighterNumber));
    auto* layout = new QVBoxLayout(page);

    tab.message = new QLabel(page);
    tab.message->setObjectName(QStringLiteral("Hinweis%1").arg(tab.fighterNumber));
    tab.message->setWordWrap(true);
    tab.message->hide();
    layout->addWidget(tab.message);

    tab.rows = new QTableWidget(0, ColumnCount, page);
    tab.rows->setObjectName(QStringLiteral("Zeilen%1").arg(tab.fighterNumber));
    tab.rows->setAccessibleName(QStringLiteral("Waffen von %1").arg(name));
    tab.rows->setHorizontalHeaderLabels({toQString(kColumnWeapon), toQString(kColumnDamage),
                                         toQString(kColumnOpponentLoses),
                                         toQString(kColumnSelfLoses), toQString(kColumnBothLose),
                                         toQString(kColumnRounds), QStringLiteral("Siegchance")});
    tab.rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab.rows->setSelectionMode(QAbstractItemView::SingleSelection);
    tab.rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tab.rows->verticalHeader()->hide();
    tab.rows->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The table does not take ownership of a delegate, so the table is also passed as its parent,
    // which deletes it.
    tab.rows->setItemDelegateForColumn(Bar, new BarDelegate(tab.rows));
    // Widths are set once from the texts a column can hold: measuring the contents again at
    // every row that comes in would cost the window its quick answer to clicks.
    QHeaderView* header = tab.rows->horizontalHeader();
    const QFontMetrics metrics = tab.rows->fontMetrics();
    int weaponWidth = metrics.horizontalAdvance(toQString(kColumnWeapon));
    for (const WeaponChoice& choice : weaponChoices(tab.fighterNumber, 1000, 1000).allowed)
        weaponWidth = std::max(weaponWidth,
                               metrics.horizontalAdvance(QString::fromStdString(choice.label())));
    for (const WeaponEntry& weapon : WeaponCatalog::entries()) // the refused list's captions
        weaponWidth = std::max(weaponWidth, metrics.horizontalAdvance(toQString(weapon.caption)));
    // The refused table uses the same weapon width and padding, so the weapon columns of both
    // tables are equally wide.
    const int padding = 2 * metrics.averageCharWidth() + 12; // margins and the sort arrow
    tab.rows->setColumnWidth(Weapon, weaponWidth + padding);
    for (int column = Damage; column < Bar; ++column)
        tab.rows->setColumnWidth(
            column,
            metrics.horizontalAdvance(tab.rows->horizontalHeaderItem(column)->text()) + padding);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    tab.rows->setSortingEnabled(true);
    // The header keeps this column and direction when addRow() switches sorting off and on, so
    // arriving rows are put in place by chance, highest first, until the user clicks another
    // heading.
    tab.rows->sortByColumn(Bar, Qt::DescendingOrder);
    layout->addWidget(tab.rows, 3);

    tab.progress = new QProgressBar(page);
    tab.progress->setObjectName(QStringLiteral("Fortschritt%1").arg(tab.fighterNumber));
    tab.progress->setAccessibleName(QStringLiteral("Fortschritt des Vergleichs"));
    tab.progress->setFormat(QStringLiteral("%v von %m Zeilen"));
    layout->addWidget(tab.progress);

    auto* refusedCaption = new QLabel(toQString(kRefusedHeading), page);
    layout->addWidget(refusedCaption);
    tab.refused = new QTableWidget(0, 2, page);
    tab.refused->setObjectName(QStringLiteral("Abgelehnt%1").arg(tab.fighterNumber));
    tab.refused->setAccessibleName(
        QStringLiteral("%1 für %2").arg(toQString(kRefusedHeading), name));
    tab.refused->setHorizontalHeaderLabels({toQString(kColumnWeapon), QStringLiteral("Grund")});
    tab.refused->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tab.refused->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab.refused->verticalHeader()->hide();
    tab.refused->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tab.refused->setColumnWidth(0, weaponWidth + padding);
    tab.refused->horizontalHeader()->setStretchLastSection(true);
    refusedCaption->setBuddy(tab.refused);
    layout->addWidget(tab.refused, 1);

    connect(tab.rows, &QTableWidget::itemSelectionChanged, this,
            &WeaponComparisonWindow::updateTakeButton);
    connectHandler(tab.rows, &QTableWidget::itemDoubleClicked, this,
                   &WeaponComparisonWindow::takeChoice);
    tabWidget_->addTab(page, name);
}

// True from the start of a job, even while it waits for the pool's thread, until finished() or
// stopJob() lets go of it.
bool WeaponComparisonWindow::computing(int fighterNumber) const {
    return tabs_[fighterNumber == 1 ? 0 : 1].job != nullptr;
}

void WeaponComparisonWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt marks a widget visible before it sends this event, so refresh() computes here and does
    // not just set stale_ again.
    if (stale_)
        refresh();
}

void WeaponComparisonWindow::refresh() {
    if (!isVisible()) {
        // Hidden, the window computes nothing; rows of an older state must not come later.
        for (Tab& tab : tabs_) {
            // Cancelling alone is not enough: rows already waiting in the event queue would still
            // arrive, and only the new number makes rowArrived() drop them.
            ++tab.generation;
            stopJob(tab);
        }
        stale_ = true;
        return;
    }
    stale_ = false;
    for (Tab& tab : tabs_)
        refreshTab(tab);
    updateTakeButton();
}

// Does not wait for the worker. The worker's lambda shares ownership of the job, so the job lives
// on until the worker has seen the flag and returned.
void WeaponComparisonWindow::stopJob(Tab& tab) {
    if (tab.job != nullptr)
        tab.job->cancelled = true;
    tab.job.reset();
}

void WeaponComparisonWindow::refreshTab(Tab& tab) {
    ++tab.generation;
    stopJob(tab);
    // The selection goes with the rows, which is why refresh() updates the take button afterwards.
    tab.rows->setRowCount(0);
    tab.refused->setRowCount(0);
    // A range of 0 to 0 would make Qt show a busy animation, so the empty state uses 0 to 1.
    tab.progress->setRange(0, 1);
    tab.progress->setValue(0);

    ComparisonStart start = startComparison(
        window_.front().desk().comparisonFight(tab.fighterNumber, fromNow_->isChecked()),
        tab.fighterNumber);
    showRefused(tab, start.refused);
    const QString reason = QString::fromStdString(start.reason);
    tab.message->setText(reason);
    tab.message->setAccessibleName(reason);
    tab.message->setVisible(!reason.isEmpty());
    // Without rows to come there is no progress to show.
    tab.progress->setVisible(!start.choices.empty());
    if (start.choices.empty()) {
        tab.progress->setValue(1);
        // With nothing to compute, the signal comes directly from within this call, when the tab
        // has no job.
        emit settled(tab.fighterNumber);
        return;
    }

    auto job = std::make_shared<Job>();
    job->fighterNumber = tab.fighterNumber;
    job->generation = tab.generation;
    job->fight = std::move(start.fight);
    job->choices = std::move(start.choices);
    tab.job = job;
    // One step per choice: with 40 choices the bar runs to 40, and rowArrived() adds 1 for each
    // row.
    tab.progress->setRange(0, static_cast<int>(job->choices.size()));
    // The lambda may use `this` because the destructor waits for the pool. It holds the job by
    // shared pointer, so a newer job in the tab does not take this one's data away.
    pool_.start([this, job] {
        WeaponComparison comparison(job->fight, job->fighterNumber);
        for (std::size_t i = 0; i < job->choices.size(); ++i) {
            // A job stopped here also posts no end, so finished() is not called for it.
            if (job->cancelled)
                return;
            ComparisonRowView row;
            try {
                row = comparisonRowView(job->fighterNumber, comparison.row(job->choices[i]),
                                        static_cast<int>(i));
            } catch (const std::bad_alloc&) {
                return; // the window keeps waiting; nothing wrong is shown
            }
            // The queued call runs in the window's thread and carries its own copies of number,
            // generation and row, so it needs nothing from the worker by then.
            QMetaObject::invokeMethod(
                this,
                [this, fighter = job->fighterNumber, generation = job->generation,
                 row = std::move(row)] { rowArrived(fighter, generation, row); },
                Qt::QueuedConnection);
        }
        // Posted last from the same thread, so it arrives after the rows, and `settled` is emitted
        // with the table complete.
        QMetaObject::invokeMethod(
            this,
            [this, fighter = job->fighterNumber, generation = job->generation] {
                finished(fighter, generation);
            },
            Qt::QueuedConnection);
    });
}

void WeaponComparisonWindow::showRefused(Tab& tab, const std::vector<ComparisonRefusal>& refused) {
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    // Sets the row count before the cells, since setItem() needs an existing row. This table is
    // not sorted, so row i stays the place of refusal i.
    tab.refused->setRowCount(static_cast<int>(refused.size()));
    for (std::size_t i = 0; i < refused.size(); ++i) {
        const QString texts[2] = {QString::fromStdString(refused[i].weapon),
                                  QString::fromStdString(refused[i].reason)};
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setForeground(grey);
            item->setToolTip(texts[column]);
            tab.refused->setItem(static_cast<int>(i), column, item);
        }
    }
}

void WeaponComparisonWindow::rowArrived(int fighterNumber, std::uint64_t generation,
                                        const ComparisonRowView& row) {
    Tab& tab = tabOf(fighterNumber);
    if (generation != tab.generation)
        return; // a row of a state that has changed since
    addRow(tab, row);
    tab.progress->setValue(tab.progress->value() + 1);
}

void WeaponComparisonWindow::finished(int fighterNumber, std::uint64_t generation) {
    Tab& tab = tabOf(fighterNumber);
    if (generation != tab.generation)
        return;
    // Let go before the signal, so that a listener asking computing() already gets false.
    tab.job.reset();
    emit settled(fighterNumber);
}

void WeaponComparisonWindow::addRow(Tab& tab, const ComparisonRowView& row) {
    // Sorting is paused while the row goes in, so its cells stay on one row.
    tab.rows->setSortingEnabled(false);
    const int at = tab.rows->rowCount();
    tab.rows->insertRow(at);
    for (int column = 0; column < ColumnCount; ++column) {
        const ComparisonCell& cell = row.cells[static_cast<std::size_t>(column)];
        const QString text = QString::fromStdString(cell.text);
        auto* item = new ComparisonItem(text);
        // A cell with a value sorts by that number and not by its shown text, where "10" could
        // come before "9".
        item->setData(kSortRole, cell.value ? QVariant(*cell.value) : QVariant(text));
        item->setData(kOrderRole, row.order);
        if (column != Weapon)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tab.rows->setItem(at, column, item);
    }
    QTableWidgetItem* weapon = tab.rows->item(at, Weapon);
    weapon->setData(kWeaponRole, row.weaponIndex);
    // takeChoice() turns a negative number back into "no mode", so real modes must be 0 or more.
    weapon->setData(kModeRole, row.mode ? *row.mode : -1);
    QTableWidgetItem* bar = tab.rows->item(at, Bar);
    bar->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->setData(Qt::AccessibleDescriptionRole, QString::fromStdString(row.barDescription));
    // Switching sorting on sorts at once and may move the new row, so `at` must not be used after
    // this.
    tab.rows->setSortingEnabled(true);
}

void WeaponComparisonWindow::updateTakeButton() {
    // currentIndex() is -1 when there is no current tab; the first tab then stands in, so the
    // index stays valid.
    const Tab& tab = tabs_[static_cast<std::size_t>(std::max(0, tabWidget_->currentIndex()))];
    take_->setEnabled(!tab.rows->selectedItems().isEmpty());
}

void WeaponComparisonWindow::takeChoice() {
    const Tab& tab = tabs_[static_cast<std::size_t>(std::max(0, tabWidget_->currentIndex()))];
    const QList<QTableWidgetItem*> selected = tab.rows->selectedItems();
    if (selected.isEmpty())
        return;
    // Whole rows are selected, one at a time, so any selected cell leads to the right row.
    const QTableWidgetItem* weapon = tab.rows->item(selected.first()->row(), Weapon);
    const int mode = weapon->data(kModeRole).toInt();
    const int fighter = tab.fighterNumber;
    const std::int32_t weaponIndex = weapon->data(kWeaponRole).toInt();
    const std::optional<int> chosenMode = mode < 0 ? std::nullopt : std::optional<int>(mode);
    // The lambda holds copies of the plain values and no table item, because a refresh() deletes
    // the items.
    window_.front().act(
        [=](Desk& desk) { return desk.chooseWeapon(fighter, weaponIndex, chosenMode); });
}

} // namespace kampf
