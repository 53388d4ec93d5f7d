#include "app/table_sharing.h"

#include "app/fight_menu.h"
#include "app/forecast_panel.h"
#include "app/table_dice_dialog.h"
#include "app/table_window.h"
#include "app/tform1.h"
#include "forecast/exact_odds.h"
#include "platform/message_box.h"
#include "tableserver/table_host.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

#ifndef KAMPF_SOURCE_DIR
#define KAMPF_SOURCE_DIR "."
#endif

namespace kampf {

TableSharing::TableSharing(TForm1& window, FightMenu& fightMenu)
    : QObject(&window), window_(window), fightMenu_(fightMenu),
      host_(std::make_unique<TableHost>(siteFolder())) {
    share_ = fightMenu.menu().addAction(QStringLiteral("Spieltisch teilen…"));
    share_->setObjectName(QStringLiteral("Spieltischteilen1"));
    connect(share_, &QAction::triggered, this, [this] { share(); });
    connect(&window_, &TForm1::fightChanged, this, [this] {
        ++generation_;
        publish();
        askForecast();
    });
    connect(&window_, &TForm1::rendered, this, &TableSharing::followView);
    connect(host_.get(), &TableHost::diceProposed, this, &TableSharing::fillDice);
    pool_.setMaxThreadCount(1);
}

TableSharing::~TableSharing() {
    pool_.waitForDone();
}

std::filesystem::path TableSharing::siteFolder() {
    const QByteArray given = qgetenv("KAMPF_TISCH_SEITE");
    if (!given.isEmpty())
        return given.toStdString();
    const QDir installed(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/kampfgenerator/web"));
    if (installed.exists(QStringLiteral("tisch.html")))
        return installed.absolutePath().toStdString();
    return std::filesystem::path(KAMPF_SOURCE_DIR) / "build-web" / "site";
}

bool TableSharing::share() {
    // Every interface, so that phones in the same network reach it; tests keep to loopback.
    const QByteArray only = qgetenv("KAMPF_TISCH_ADRESSE");
    const QHostAddress address =
        only.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(QString::fromLatin1(only));
    if (!host_->sharing() && !host_->start(TableHost::kDefaultPort, address)) {
        messageBox(QStringLiteral("Der Spieltisch findet keinen freien Port ab %1.")
                       .arg(TableHost::kDefaultPort),
                   QStringLiteral("Fehler"), mb::OkCancel);
        return false;
    }
    if (tableWindow_ == nullptr) {
        tableWindow_ = new TableWindow(window_, *host_);
        connect(tableWindow_, &TableWindow::optionsChanged, this, &TableSharing::followOptions);
    }
    tableWindow_->showSession();
    followOptions();
    publish();
    tableWindow_->show();
    tableWindow_->raise();
    tableWindow_->activateWindow();
    return true;
}

table::TableFrameInput TableSharing::frameInput() const {
    table::TableFrameInput input = table::frameInput(window_.desk());
    if (host_->options().showForecast) {
        const std::string reason = noForecastReason(fightMenu_.forecast().forecastInput());
        if (forecastGeneration_ == generation_ && reason.empty())
            input.forecast = forecast_;
        input.forecastMessage = reason.empty() ? std::string(kForecastComputing) : reason;
    }
    return input;
}

void TableSharing::publish() {
    if (host_->sharing())
        host_->publish(frameInput());
}

void TableSharing::followOptions() {
    if (tableWindow_ == nullptr)
        return;
    host_->setOptions(
        {tableWindow_->opponentValues().isChecked(), tableWindow_->forecast().isChecked()});
    publish();
    askForecast();
}

void TableSharing::askForecast() {
    if (!host_->sharing() || !host_->options().showForecast || forecastGeneration_ == generation_)
        return;
    const ForecastInput input = fightMenu_.forecast().forecastInput();
    if (!noForecastReason(input).empty())
        return;
    const std::uint64_t generation = generation_;
    pool_.clear(); // only the newest fight is worth computing
    pool_.start([this, input, generation] {
        std::optional<ForecastText> text;
        try {
            text = forecastText(computeExactOdds(input.fight), input);
        } catch (const std::bad_alloc&) {
        }
        QMetaObject::invokeMethod(
            this,
            [this, text, generation] {
                if (generation != generation_)
                    return;
                forecast_ = text;
                forecastGeneration_ = generation;
                publish();
            },
            Qt::QueuedConnection);
    });
}

void TableSharing::followView(const DeskView& view) {
    // The desk's open request is what the devices are asked; its dice follow the damage texts.
    std::optional<std::array<std::string, 2>> asked;
    if (view.askingTableDice)
        asked = view.damageTexts;
    if (asked != askedDice_ || (asked.has_value() != host_->diceOpen())) {
        askedDice_ = asked;
        if (asked)
            host_->openDice((*asked)[0], (*asked)[1]);
        else
            host_->closeDice();
    }
    // A fighter named or unnamed without a change of the fight.
    if (view.fighterNames != names_) {
        names_ = view.fighterNames;
        publish();
    }
}

void TableSharing::fillDice(int, const QString& deviceName, const QList<int>& places,
                            const QStringList& texts) {
    // The window's view of the request: the modal dialog, open while the desk asks.
    auto* dialog = window_.findChild<TableDiceDialog*>(QStringLiteral("WuerfeDieserRunde"),
                                                       Qt::FindDirectChildrenOnly);
    if (dialog == nullptr || !window_.desk().view().askingTableDice)
        return;
    for (qsizetype i = 0; i < places.size() && i < texts.size(); ++i)
        dialog->fillFromDevice(static_cast<std::size_t>(places[i]), texts[i],
                               deviceName.toStdString());
}

TableSharing* addTableSharing(TForm1& window, FightMenu& fightMenu) {
    return new TableSharing(window, fightMenu);
}

} // namespace kampf
