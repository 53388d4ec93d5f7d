#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;

namespace kampf {

class FightFiles;
class FightLogWindow;
class ForecastPanel;
class TForm1;
class WeaponComparisonWindow;

// The main window's additions beyond its designed controls: the forecast panel, the line with
// the last round's attacks in words, the fight log window, the weapon comparison and the menu
// "Kampf" (between "Datei" and "Hilfe") that works them and takes rounds back. The panel and the
// log belong to the main window; this object only wires them up.
class FightMenu : public QObject {
public:
    explicit FightMenu(TForm1& window);

    ForecastPanel& forecast() { return *forecast_; }
    // The log window, made when it is first asked for: a start-up without it is quicker.
    FightLogWindow& log();
    // The weapon comparison, made when it is first asked for.
    WeaponComparisonWindow& weaponComparison();
    QMenu& menu() { return *menu_; }
    // The last round's two attacks in words, one line each; empty before the first round.
    QLabel& lastRound() { return *lastRound_; }

    // The menu's items: "Letzte Runde zurücknehmen", "Kampfverlauf…", "Prognose anzeigen".
    QAction& takeBackAction() { return *takeBack_; }
    QAction& logAction() { return *showLog_; }
    QAction& forecastAction() { return *showForecast_; }
    QAction& weaponComparisonAction() { return *showComparison_; }

    // Lets the take-back item also take back a new fight or an opened file (FightFiles keeps
    // those steps). Without it, the item takes back rounds only.
    void setFightFiles(FightFiles* files);
    // The newest step back: a new fight or an opened file when that is newest, else a round.
    void takeBack();

private:
    void followFight();
    void showLog();
    void showWeaponComparison();

    TForm1& window_;
    QPointer<FightFiles> files_;
    ForecastPanel* forecast_;
    FightLogWindow* log_ = nullptr;
    WeaponComparisonWindow* comparison_ = nullptr;
    QMenu* menu_;
    QLabel* lastRound_ = nullptr;
    QAction* takeBack_;
    QAction* showLog_;
    QAction* showForecast_;
    QAction* showComparison_;
};

} // namespace kampf
