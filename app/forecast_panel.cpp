/*
 * Keeps the displayed odds in step with a fight that may change while they are computed. refresh()
 * either shows a reason for having no odds, launches a job, or parks the newest input in pending_
 * while a job runs. The worker fills the job, and collect() on the user-interface thread shows or
 * drops its result and then launches what is parked. generation_ decides whether a result is still
 * current. Panel members and widgets are touched on the user-interface thread only; the worker
 * uses the panel just to post back to it.
 */
#include "app/forecast_panel.h"

#include "app/forecast_chart.h"
#include "app/tform1.h"
#include "platform/classic_look.h"
#include "shell/forecast_text.h"

#include <QLabel>
#include <QVBoxLayout>
#include <future>
#include <new>

namespace kampf {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Also serves as a marker: showMessage() compares with this text to tell an interim message from a
// final one.
const QString kComputing = toQString(kForecastComputing);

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
    ForecastInput input;
    std::uint64_t generation = 0;
    ExactOdds odds;
    bool failed = false;
    std::promise<void> done;
};

ForecastPanel::ForecastPanel(TForm1& window)
    : QGroupBox(toQString(kForecastTitle), window.centralWidget()), window_(window) {
    setObjectName(QStringLiteral("Prognose"));
    giveClassicFrame(*this);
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
    notes_ = addLine(numbers_, numbersLayout, "KeinSchaden");
    notes_->setWordWrap(true);
    chartCaption_ = addLine(numbers_, numbersLayout, "Diagrammtitel");
    chartCaption_->setText(toQString(kForecastChartCaption));
    chart_ = new ForecastChart(numbers_);
    numbersLayout->addWidget(chart_, 1);
    layout->addWidget(numbers_, 1);
    // With the numbers hidden, this stretch takes the free height and keeps the message at the
    // top. Beside the numbers' stretch factor of 1 its own factor of 0 yields the space to them.
    layout->addStretch();

    connect(&window_, &TForm1::fightChanged, this, &ForecastPanel::refresh);
    // Comes last because it writes to the labels and the chart made above.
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
    return forecastInput().fight;
}

ForecastInput ForecastPanel::forecastInput() const {
    return window_.front().desk().forecastInput();
}

QString ForecastPanel::reasonForNoOdds() const {
    return QString::fromStdString(noForecastReason(forecastInput()));
}

void ForecastPanel::refresh() {
    // Counted even when hidden or without odds, so that a job still running for the earlier fight
    // is recognized as outdated.
    ++generation_;
    pending_.reset();
    // Tests for being hidden itself, not for being on screen: a panel built before its window is
    // first shown already computes.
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
        // Replaces any fight parked before. If changes 5 and 6 arrive while job 4 runs, collect()
        // drops 4 and launches 6; 5 is never computed.
        pending_ = forecastInput();
        showMessage(kComputing);
        return;
    }
    launch(forecastInput());
}

void ForecastPanel::launch(ForecastInput input) {
    auto job = std::make_shared<Job>();
    job->input = std::move(input);
    // A parked fight gets the right number here too: each refresh() that raises the counter also
    // clears or replaces pending_.
    job->generation = generation_;
    std::future<void> done = job->done.get_future();
    running_ = job;
    pool_.start([this, job] {
        try {
            job->odds = computeExactOdds(job->input.fight);
        } catch (const std::bad_alloc&) {
            job->failed = true;
        }
        // Must follow the writes to the job and come before the posted call, since the launching
        // thread may be waiting on it. A failed job fulfils it as well.
        job->done.set_value();
        QMetaObject::invokeMethod(
            this, [this, job] { collect(job); }, Qt::QueuedConnection);
    });
    // This wait handles no events, so the posted call cannot run during it. If the job is ready in
    // time it is collected here, and the posted call later finds running_ changed and returns.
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
            showMessage(toQString(kForecastOutOfMemory));
        else
            showOdds(job->odds, job->input);
    }
    // Runs even when the result was dropped. pending_ is emptied before launch(), which may call
    // collect() again in place; that inner call then finds nothing parked.
    if (pending_) {
        ForecastInput next = std::move(*pending_);
        pending_.reset();
        launch(std::move(next));
    }
}

void ForecastPanel::showOdds(const ExactOdds& odds, const ForecastInput& input) {
    const ForecastText text = forecastText(odds, input);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        setLine(lines_[i], QString::fromStdString(text.lines[i]));
    QStringList notes;
    for (const std::string& note : text.notes)
        notes << QString::fromStdString(note);
    setLine(notes_, notes.join(QLatin1Char('\n')));
    notes_->setVisible(!notes.isEmpty());
    std::vector<ForecastChart::Bar> bars;
    for (const ForecastBar& bar : text.bars)
        bars.push_back({QString::fromStdString(bar.label), bar.share});
    // A fight that cannot end has no round to chart.
    chartCaption_->setVisible(!bars.empty());
    chart_->setVisible(!bars.empty());
    chart_->setBars(std::move(bars), QString::fromStdString(text.chartDescription));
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
    setLine(notes_, QString());
    chart_->setBars({}, QString());
    numbers_->hide();
    message_->show();
    // The interim message is followed by odds or a reason, and only those count as settled.
    if (message != kComputing)
        emit settled();
}

} // namespace kampf
