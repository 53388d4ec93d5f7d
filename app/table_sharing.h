#pragma once

#include "shell/forecast_text.h"
#include "table/table_view.h"
#include "tableserver/table_service.h"

#include <QObject>
#include <QThreadPool>
#include <filesystem>
#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace kampf {

class FightMenu;
class TableDiceDialog;
class TForm1;

// "Kampf" → "Spieltisch teilen…": starts sharing the fight on the local network and shows the
// window "Spieltisch", both from the table's module, which the first use loads. It hands the
// table the whole view whenever the fight changes (what the window shows: the fight, the
// rounds, the round line, the damage texts and, while the players may see it, the forecast,
// computed on its own thread so that no click waits), opens the
// devices' dice while the desk asks for the table's faces, and fills the fields of "Würfe
// dieser Runde", the window's view of that request, with the faces a device sends, each marked
// with the device's name.
class TableSharing : public QObject {
    Q_OBJECT

public:
    TableSharing(TForm1& window, FightMenu& fightMenu);
    ~TableSharing() override;

    QAction& shareAction() { return *share_; }
    // The table, once the first "Spieltisch teilen…" has loaded it; null before.
    TableService* table() { return table_.get(); }
    // Starts sharing (if it does not run) and shows "Spieltisch"; false when the table's
    // module could not be loaded or no port was free. When the players' page is missing from
    // siteFolder(), a box says so first.
    bool share();
    // The view as the window holds it now.
    table::TableFrameInput frameInput() const;
    // The folder of the built page: the installed copy, or the one built in the source tree.
    static std::filesystem::path siteFolder();
    // The table's module file beside the program, as installed or as built.
    static QString modulePath();

private:
    struct ForecastJob;

    bool loadTable();
    bool sharing() const { return table_ != nullptr && table_->sharing(); }
    void publish();
    void askForecast();
    void followView(const DeskView& view);
    // Answers the places the game master had typed himself, which keep his face.
    QList<int> fillDice(const QString& deviceName, const QList<int>& places,
                        const QStringList& texts);

    TForm1& window_;
    FightMenu& fightMenu_;
    std::unique_ptr<TableService> table_;
    QAction* share_;
    // The damage texts of the dice the devices are asked for, while the desk asks; the roster
    // names the frames carry.
    std::optional<std::array<std::string, 2>> askedDice_;
    std::array<std::string, 2> names_;
    // The forecast for the players, when they may see it: the newest one computed and the
    // change of the fight it belongs to.
    QThreadPool pool_;
    std::uint64_t generation_ = 0;
    std::optional<ForecastText> forecast_;
    std::uint64_t forecastGeneration_ = 0;
};

// Adds "Spieltisch teilen…" at the end of the menu "Kampf"; the object belongs to the window.
TableSharing* addTableSharing(TForm1& window, FightMenu& fightMenu);

} // namespace kampf
