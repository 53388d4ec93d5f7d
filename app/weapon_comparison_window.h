#pragma once

#include "forecast/fight_setup.h"
#include "forecast/weapon_comparison.h"
#include "shell/comparison_rows.h"

#include <QDialog>
#include <QString>
#include <QThreadPool>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kampf {

class TForm1;

// "Waffenvergleich": for each fighter, every weapon (and attack mode) the fighter may carry
// with the panel's Stärke and Geschick, with the exact odds against the opponent as taken over,
// best first; below them the weapons the weapon check turns down, greyed, with the reason.
// "Übernehmen" chooses the selected row's weapon and mode in the fighter's panel as the user
// would; nothing is taken over.
//
// The rows are computed on a worker thread and shown as they come. Any change to a panel or
// to the fight starts the computation anew, and rows of an earlier state are dropped. The
// window never touches the program's dice.
class WeaponComparisonWindow : public QDialog {
    Q_OBJECT

public:
    explicit WeaponComparisonWindow(TForm1& window);
    ~WeaponComparisonWindow() override;

    // Computes both tabs anew from the panels and the fight as they stand (while shown).
    void refresh();

    // Whether rows are still being computed for fighter 1 or 2.
    bool computing(int fighterNumber) const;

    // "Übernehmen": chooses the selected row of the shown tab in that fighter's panel.
    void takeChoice();

signals:
    // Every row of fighter 1's or 2's tab is in, or the tab shows why there are none.
    void settled(int fighterNumber);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Job;
    struct Tab {
        int fighterNumber = 1;
        QTableWidget* rows = nullptr;
        QTableWidget* refused = nullptr;
        QLabel* message = nullptr;
        QProgressBar* progress = nullptr;
        std::uint64_t generation = 0;
        std::shared_ptr<Job> job;
    };

    void buildTab(Tab& tab);
    void refreshTab(Tab& tab);
    void showRefused(Tab& tab, const std::vector<ComparisonRefusal>& refused);
    void addRow(Tab& tab, const ComparisonRowView& row);
    void rowArrived(int fighterNumber, std::uint64_t generation, const ComparisonRowView& row);
    void finished(int fighterNumber, std::uint64_t generation);
    void stopJob(Tab& tab);
    void updateTakeButton();
    Tab& tabOf(int fighterNumber) { return tabs_[fighterNumber == 1 ? 0 : 1]; }

    TForm1& window_;
    QCheckBox* fromNow_ = nullptr;
    QTabWidget* tabWidget_ = nullptr;
    QPushButton* take_ = nullptr;
    std::array<Tab, 2> tabs_;
    QThreadPool pool_;
    bool stale_ = true; // a change came while the window was hidden
};

} // namespace kampf
