#include "app/forecast_panel.h"

#include "app/forecast_chart.h"
#include "app/tform1.h"
#include "engine/round_report.h"
#include "forecast/round_bins.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>
#include <future>
#include <new>

namespace kampf {

namespace {

constexpr std::size_t kChartBars = 30;

const QString kComputing = QStringLiteral("wird berechnet …");

QString decimal(double value, int digits) {
    if (std::isinf(value))
        return QStringLiteral("unendlich");
    // Shares are never negative; a rounding remainder must not show as "-0,0".
    return QLocale(QLocale::German).toString(value == 0.0 ? 0.0 : value, 'f', digits);
}

QString percent(double share) {
    return decimal(100.0 * share, 1) + QStringLiteral(" %");
}

QString binLabel(const RoundBin& bin) {
    if (bin.openEnded)
        return QStringLiteral("über %1").arg(bin.first - 1);
    if (bin.first == bin.last)
        return QString::number(bin.first);
    return QStringLiteral("%1–%2").arg(bin.first).arg(bin.last);
}

QLabel* addLine(QWidget* parent, QVBoxLayout* layout, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    return label;
}

// A label whose text a screen reader reads as it stands: "Kämpfer 1 verliert: 42,1 %".
void setLine(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
}

} // namespace

// One computation: the fight, the change it belongs to and, once done, its odds.
struct ForecastPanel::Job {
    FightSetup setup;
    std::uint64_t generation = 0;
    ExactOdds odds;
    bool failed = false;
    std::promise<void> done;
};

ForecastPanel::ForecastPanel(TForm1& window)
    : QGroupBox(QStringLiteral("Prognose"), window.centralWidget()), window_(window) {
    setObjectName(QStringLiteral("Prognose"));
    setGeometry(kPlace);
    setFocusPolicy(Qt::NoFocus);
    // One worker: of the changes that pile up while it computes, only the newest is computed.
    pool_.setMaxThreadCount(1);

    auto* layout = new QVBoxLayout(this);
    message_ = addLine(this, layout, "Prognosehinweis");
    message_->setWordWrap(true);
    numbers_ = new QWidget(this);
    auto* numbersLayout = new QVBoxLayout(numbers_);
    numbersLayout->setContentsMargins(0, 0, 0, 0);
    constexpr std::array<const char*, 5> kLineNames{"Verliert1", "Verliert2", "VerlierenBeide",
                                                    "KeinEnde", "RundenErwartet"};
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines_[i] = addLine(numbers_, numbersLayout, kLineNames[i]);
    chartCaption_ = addLine(numbers_, numbersLayout, "Diagrammtitel");
    chartCaption_->setText(QStringLiteral("Der Kampf endet in Runde:"));
    chart_ = new ForecastChart(numbers_);
    numbersLayout->addWidget(chart_, 1);
    layout->addWidget(numbers_, 1);
    layout->addStretch();

    connect(&window_, &TForm1::fightChanged, this, &ForecastPanel::refresh);
    refresh();
}

ForecastPanel::~ForecastPanel() {
    // The worker posts its result to this panel: it must be done before the panel goes.
    pool_.clear();
    pool_.waitForDone();
}

void ForecastPanel::setShown(bool shown) {
    setVisible(shown);
    if (shown && stale_)
        refresh();
}

FightSetup ForecastPanel::currentFight() const {
    FightSetup fight;
    fight.fighters[0].values = window_.session().fighter1;
    fight.fighters[1].values = window_.session().fighter2;
    fight.fighters[0].damageText = window_.damageLabel(1)->text().toStdString();
    fight.fighters[1].damageText = window_.damageLabel(2)->text().toStdString();
    return fight;
}

QString ForecastPanel::reasonForNoOdds() const {
    const FightHistory& history = window_.history();
    if (!history.empty()) {
        const RoundReport last(history.rounds().back().after);
        if (last.fighter1Lost() || last.fighter2Lost())
            return QStringLiteral("Der Kampf ist entschieden.");
    }
    // A fight put back as a whole, rather than entered, holds its fighters' values.
    const CombatSession& session = window_.session();
    const bool ready1 = window_.takenOver(1) || !(session.fighter1 == FighterState{});
    const bool ready2 = window_.takenOver(2) || !(session.fighter2 == FighterState{});
    if (!ready1 || !ready2)
        return QStringLiteral("Noch keine Prognose: Bitte erst für beide Kämpfer "
                              "„Werte übernehmen“ klicken.");
    switch (exactOddsLimit(currentFight())) {
    case ExactOddsLimit::None:
        break;
    case ExactOddsLimit::Lp:
        return QStringLiteral("Keine Prognose: Sie wird nur für LP von -1.000.000 bis 1.000 "
                              "berechnet.");
    case ExactOddsLimit::Loss:
        return QStringLiteral("Keine Prognose: Sie wird nur berechnet, solange ein Treffer "
                              "höchstens 1.000 LP kostet.");
    }
    return {};
}

void ForecastPanel::refresh() {
    ++generation_;
    pending_.reset();
    if (isHidden()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    const QString reason = reasonForNoOdds();
    if (!reason.isEmpty()) {
        showMessage(reason);
        return;
    }
    if (running_ != nullptr) {
        pending_ = currentFight();
        showMessage(kComputing);
        return;
    }
    launch(currentFight());
}

void ForecastPanel::launch(FightSetup setup) {
    auto job = std::make_shared<Job>();
    job->setup = std::move(setup);
    job->generation = generation_;
    std::future<void> done = job->done.get_future();
    running_ = job;
    pool_.start([this, job] {
        try {
            job->odds = computeExactOdds(job->setup);
        } catch (const std::bad_alloc&) {
            job->failed = true;
        }
        job->done.set_value();
        QMetaObject::invokeMethod(
            this, [this, job] { collect(job); }, Qt::QueuedConnection);
    });
    if (done.wait_for(kWaitInPlace) == std::future_status::ready)
        collect(job);
    else
        showMessage(kComputing);
}

void ForecastPanel::collect(const std::shared_ptr<Job>& job) {
    if (running_ != job) // collected already, in place
        return;
    running_.reset();
    if (job->generation == generation_) {
        if (job->failed)
            showMessage(QStringLiteral("Keine Prognose: Es fehlt an Speicher."));
        else
            showOdds(job->odds);
    }
    if (pending_) {
        FightSetup next = std::move(*pending_);
        pending_.reset();
        launch(std::move(next));
    }
}

void ForecastPanel::showOdds(const ExactOdds& odds) {
    setLine(lines_[0], QStringLiteral("Kämpfer 1 verliert: ") + percent(odds.only1Loses));
    setLine(lines_[1], QStringLiteral("Kämpfer 2 verliert: ") + percent(odds.only2Loses));
    setLine(lines_[2], QStringLiteral("Beide verlieren: ") + percent(odds.bothLose));
    setLine(lines_[3], QStringLiteral("Kein Ende möglich: ") + percent(odds.noEnd));
    setLine(lines_[4],
            QStringLiteral("Weitere Runden im Mittel: ") + decimal(odds.expectedRounds, 1));
    std::vector<ForecastChart::Bar> bars;
    if (odds.noEnd < 1.0) {
        for (const RoundBin& bin : roundBins(odds.roundShares, odds.roundsRest, kChartBars))
            bars.push_back({binLabel(bin), binShare(odds.roundShares, odds.roundsRest, bin)});
    }
    // A fight that cannot end has no round to chart.
    chartCaption_->setVisible(!bars.empty());
    chart_->setVisible(!bars.empty());
    chart_->setBars(std::move(bars));
    setLine(message_, QString());
    message_->hide();
    numbers_->show();
    emit settled();
}

void ForecastPanel::showMessage(const QString& message) {
    setLine(message_, message);
    // No odds of an earlier fight stay behind, not even hidden from sight.
    for (QLabel* line : lines_)
        setLine(line, QString());
    chart_->setBars({});
    numbers_->hide();
    message_->show();
    if (message != kComputing)
        emit settled();
}

} // namespace kampf
