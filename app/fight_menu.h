#pragma once

#include <QObject>

class QAction;
class QLabel;
class QMenu;

namespace kampf {

struct DeskView;
class FightLogWindow;
class ForecastPanel;
class RoundCommands;
class TForm1;
class WeaponComparisonWindow;

// The main window's additions beyond its designed controls: the forecast panel, the line with
// the last round's attacks in words, the fight log window, the weapon comparison and the menu
// "Kampf" (between "Datei" and "Hilfe") that works them and takes steps back. The panel and the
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
    // The line naming the kept fighters in the panels, above the forecast.
    QLabel& namesLine() { return *namesLine_; }

    // The menu's items: "Letzte Runde zurücknehmen" (or "Neuen Kampf zurücknehmen", "Öffnen
    // zurücknehmen"), "Kampfverlauf…", "Prognose anzeigen", "Waffenvergleich…".
    QAction& takeBackAction() { return *takeBack_; }
    QAction& logAction() { return *showLog_; }
    QAction& forecastAction() { return *showForecast_; }
    QAction& weaponComparisonAction() { return *showComparison_; }

    // The newest step back (Strg+Z): a new fight or an opened file when that came last, else
    // the newest round.
    void takeBack();

    // Shows the desk's view: the take-back item's text and state, the round items and the
    // last round's words.
    void render(const DeskView& view);

private:
    void showLog();
    void showWeaponComparison();

    TForm1& window_;
    ForecastPanel* forecast_;
    RoundCommands* rounds_;
    FightLogWindow* log_ = nullptr;
    WeaponComparisonWindow* comparison_ = nullptr;
    QMenu* menu_;
    QLabel* lastRound_ = nullptr;
    QLabel* namesLine_ = nullptr;
    QAction* takeBack_;
    QAction* showLog_;
    QAction* showForecast_;
    QAction* showComparison_;
};

} // namespace kampf
