#pragma once

#include <QObject>

class QAction;
class QLabel;
class QMenu;

namespace kampf {

class FightLogWindow;
class ForecastPanel;
class TForm1;

// The main window's additions beyond its designed controls: the forecast panel, the line with
// the last round's attacks in words, the fight log window and the menu "Kampf" (between
// "Datei" and "Hilfe") that works them and takes rounds back. The panel and the log belong to the
// main window; this object only wires them up.
class FightMenu : public QObject {
public:
    explicit FightMenu(TForm1& window);

    ForecastPanel& forecast() { return *forecast_; }
    // The log window, made when it is first asked for: a start-up without it is quicker.
    FightLogWindow& log();
    QMenu& menu() { return *menu_; }
    // The last round's two attacks in words, one line each; empty before the first round.
    QLabel& lastRound() { return *lastRound_; }

    // The menu's items: "Letzte Runde zurücknehmen", "Kampfverlauf…", "Prognose anzeigen".
    QAction& takeBackAction() { return *takeBack_; }
    QAction& logAction() { return *showLog_; }
    QAction& forecastAction() { return *showForecast_; }

private:
    void followFight();
    void showLog();

    TForm1& window_;
    ForecastPanel* forecast_;
    FightLogWindow* log_ = nullptr;
    QMenu* menu_;
    QLabel* lastRound_ = nullptr;
    QAction* takeBack_;
    QAction* showLog_;
    QAction* showForecast_;
};

} // namespace kampf
