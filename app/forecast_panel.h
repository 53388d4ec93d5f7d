#pragma once

#include "forecast/exact_odds.h"
#include "forecast/fight_setup.h"
#include "shell/forecast_text.h"

#include <QGroupBox>
#include <QRect>
#include <QString>
#include <QThreadPool>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class QLabel;

namespace kampf {

class ForecastChart;
class TForm1;

// "Prognose": the exact odds of the fight as it stands, in the main window's free area below
// the event panel. It shows who loses, whether the fight can end at all, the rounds still to
// come and a chart of the round in which the fight ends, or a short line saying why there are
// no numbers. It follows every change of the fight; it never touches the program's dice and
// takes no focus.
//
// The odds are computed on a worker thread. The panel waits a few milliseconds for them, so a
// small fight shows its numbers at once; a larger one shows "wird berechnet …" and its numbers
// when they come. A result for a fight that has changed since is dropped, and of the changes
// made meanwhile only the newest is computed.
class ForecastPanel : public QGroupBox {
    Q_OBJECT

public:
    // Where the panel stands in the main window's client area, below the line naming the
    // fighters.
    static constexpr QRect kPlace{632, 282, 385, 278};
    // How long the user-interface thread waits for the odds before it says they are coming.
    static constexpr std::chrono::milliseconds kWaitInPlace{10};

    explicit ForecastPanel(TForm1& window);
    ~ForecastPanel() override;

    // Shows or hides the panel. Hidden, it computes nothing; shown again, it catches up.
    void setShown(bool shown);

    // Computes the odds of the fight as it stands, or shows why there are none. Does nothing
    // but note the change while the panel is hidden.
    void refresh();

    // Whether odds are still being computed for the fight as it stands.
    bool computing() const { return running_ != nullptr || pending_.has_value(); }

    // The fight the next round would play, as the odds take it: both fighters' current values
    // and the two damage texts.
    FightSetup currentFight() const;
    // The fight with what the forecast says around it: the round counter, whether the fight
    // is decided, which fighters were taken over and their selected weapons.
    ForecastInput forecastInput() const;

    // Why the fight as it stands has no odds, or an empty text when it has.
    QString reasonForNoOdds() const;

signals:
    // The panel now shows the odds of the fight as it stands, or why there are none.
    void settled();

private:
    struct Job;

    void launch(ForecastInput input);
    void collect(const std::shared_ptr<Job>& job);
    void showOdds(const ExactOdds& odds, const ForecastInput& input);
    void showMessage(const QString& message);

    TForm1& window_;
    QLabel* message_ = nullptr;
    QWidget* numbers_ = nullptr;
    std::array<QLabel*, 5> lines_{};
    QLabel* notes_ = nullptr; // why a fighter deals no damage
    QLabel* chartCaption_ = nullptr;
    ForecastChart* chart_ = nullptr;
    QThreadPool pool_;
    std::uint64_t generation_ = 0; // counts the changes of the fight
    std::shared_ptr<Job> running_;
    std::optional<ForecastInput> pending_; // the newest fight, waiting for the running job
    bool stale_ = false;                   // the fight changed while the panel was hidden
};

} // namespace kampf
