/*
 * Connects the window's fight to the table module's service. Each change of the fight raises
 * generation_, sends a new frame and asks for a forecast, which is computed on pool_ and comes
 * back through the event loop. followView() opens and closes the devices' dice as the desk starts
 * and stops asking, and fillDice() carries their faces the other way, into the dialog. While
 * sharing is off, nothing is published or computed.
 */
#include "app/table_sharing.h"

#include "app/fight_menu.h"
#include "app/forecast_panel.h"
#include "app/table_dice_dialog.h"
#include "app/tform1.h"
#include "forecast/exact_odds.h"
#include "platform/message_box.h"
#include "shell/table_page_texts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPluginLoader>

#ifndef KAMPF_SOURCE_DIR
#define KAMPF_SOURCE_DIR "."
#endif
// The table's module, relative to the program's folder; the build puts it where it is
// installed, relative to the programs it builds.
#ifndef KAMPF_TABLE_MODULE
#define KAMPF_TABLE_MODULE "kampfgenerator-spieltisch"
#endif

namespace kampf {

// On a change of the fight the number goes up before publish(), so the frame sent at once no
// longer carries the old fight's forecast; askForecast() then starts the new one.
TableSharing::TableSharing(TForm1& window, FightMenu& fightMenu)
    : QObject(&window), window_(window), fightMenu_(fightMenu) {
    share_ = fightMenu.menu().addAction(QStringLiteral("Spieltisch teilen…"));
    share_->setObjectName(QStringLiteral("Spieltischteilen1"));
    connect(share_, &QAction::triggered, this, [this] { share(); });
    connect(&window_, &TForm1::fightChanged, this, [this] {
        ++generation_;
        publish();
        askForecast();
    });
    connect(&window_, &TForm1::rendered, this, &TableSharing::followView);
    // With a single thread, a new forecast waits for the running one, and while it waits
    // askForecast() can still drop it.
    pool_.setMaxThreadCount(1);
}

TableSharing::~TableSharing() {
    // The jobs hold this object and post to it, so they must have ended before its members go.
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
    // Returned without a check; share() looks for the page and tells the user when it is missing.
    return std::filesystem::path(KAMPF_SOURCE_DIR) / "build-web" / "site";
}

QString TableSharing::modulePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" KAMPF_TABLE_MODULE);
}

bool TableSharing::loadTable() {
    if (table_ != nullptr)
        return true;
    // Tests and benchmarks link the module in; the program finds it beside itself.
    TableModule* module = nullptr;
    for (QObject* instance : QPluginLoader::staticInstances())
        if ((module = qobject_cast<TableModule*>(instance)) != nullptr)
            break;
    if (module == nullptr) {
        // The loader may go out of scope, since its destructor does not unload the module. After a
        // failure table_ stays null, so the next attempt loads again.
        QPluginLoader loader(modulePath());
        module = qobject_cast<TableModule*>(loader.instance());
        if (module == nullptr) {
            messageBox(QStringLiteral("Der Spieltisch lässt sich nicht laden: %1")
                           .arg(loader.errorString()),
                       QStringLiteral("Fehler"), mb::OkCancel);
            return false;
        }
    }
    TableService::Events events;
    events.diceProposed = [this](const QString& deviceName, const QList<int>& places,
                                 const QStringList& texts) {
        return fillDice(deviceName, places, texts);
    };
    events.optionsChanged = [this] {
        publish();
        askForecast();
    };
    table_ = module->create(window_, siteFolder(), std::move(events));
    return true;
}

bool TableSharing::share() {
    if (!loadTable())
        return false;
    // Without the page the QR code leads nowhere: the user is told so first.
    const std::filesystem::path site = siteFolder();
    // The box comes only when sharing is about to start, and sharing goes on after it.
    if (!sharing() && !std::filesystem::exists(site / "tisch.html"))
        messageBox(QString::fromStdString(missingTablePageText(site.string())),
                   QString::fromUtf8(kTablePageCaption.data(),
                                     static_cast<qsizetype>(kTablePageCaption.size())),
                   mb::OkCancel);
    // Every interface, so that phones in the same network reach it; tests keep to loopback.
    if (!table_->share(QString::fromLocal8Bit(qgetenv("KAMPF_TISCH_ADRESSE")))) {
        messageBox(QStringLiteral("Der Spieltisch findet keinen freien Port ab %1.")
                       .arg(TableService::kDefaultPort),
                   QStringLiteral("Fehler"), mb::OkCancel);
        return false;
    }
    publish();
    askForecast();
    return true;
}

table::TableFrameInput TableSharing::frameInput() const {
    table::TableFrameInput input = table::frameInput(window_.desk());
    if (table_ != nullptr && table_->options().showForecast) {
        const std::string reason = noForecastReason(fightMenu_.forecast().forecastInput());
        // A forecast counts only for the change it was computed for: with generation_ at 5 and a
        // result from 4, the frame carries just the message.
        if (forecastGeneration_ == generation_ && reason.empty())
            input.forecast = forecast_;
        input.forecastMessage = reason.empty() ? std::string(kForecastComputing) : reason;
    }
    return input;
}

void TableSharing::publish() {
    if (sharing())
        table_->publish(frameInput());
}

void TableSharing::askForecast() {
    if (!sharing() || !table_->options().showForecast || forecastGeneration_ == generation_)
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
        // Queued to this object's own thread, because forecast_ and the table are used there
        // without a lock.
        QMetaObject::invokeMethod(
            this,
            [this, text, generation] {
                // A job already running is not stopped by clear(), so its result can come late:
                // started at 4 and arriving at 5, it is dropped.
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
    // askedDice_ is left alone while there is no table, so a request is still new to a table
    // loaded later. The table's own state is compared as well, so that dice open without a
    // request, or closed during one, are brought back in line.
    if (table_ != nullptr && (asked != askedDice_ || asked.has_value() != table_->diceOpen())) {
        askedDice_ = asked;
        if (asked)
            table_->openDice((*asked)[0], (*asked)[1]);
        else
            table_->closeDice();
    }
    // A fighter named or unnamed without a change of the fight.
    if (view.fighterNames != names_) {
        names_ = view.fighterNames;
        publish();
    }
}

QList<int> TableSharing::fillDice(const QString& deviceName, const QList<int>& places,
                                  const QStringList& texts) {
    // The window's view of the request: the modal dialog, open while the desk asks.
    auto* dialog = window_.findChild<TableDiceDialog*>(QStringLiteral("WuerfeDieserRunde"),
                                                       Qt::FindDirectChildrenOnly);
    QList<int> kept;
    if (dialog == nullptr || !window_.desk().view().askingTableDice)
        return kept;
    // Pairs are read up to the end of the shorter list. A negative place becomes a huge index in
    // the cast, which fillFromDevice() passes over as out of range. If places 0 and 1 are sent and
    // only field 1 holds a typed face, the answer is 1 alone.
    for (qsizetype i = 0; i < places.size() && i < texts.size(); ++i)
        if (!dialog->fillFromDevice(static_cast<std::size_t>(places[i]), texts[i],
                                    deviceName.toStdString()))
            kept << places[i];
    return kept;
}

TableSharing* addTableSharing(TForm1& window, FightMenu& fightMenu) {
    return new TableSharing(window, fightMenu);
}

} // namespace kampf
