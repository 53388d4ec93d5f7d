// The shared table's module: the host and the window "Spieltisch" behind TableService. The
// program loads it on the first "Spieltisch teilen…"; tests and benchmarks link it in as a
// static plugin.

#include "tableserver/table_host.h"
#include "tableserver/table_service.h"
#include "tableserver/table_window.h"

#include <QCheckBox>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

namespace kampf {
namespace {

class HostedTable final : public TableService {
public:
    HostedTable(QWidget& owner, std::filesystem::path site, Events events)
        : owner_(owner), host_(std::move(site)), events_(std::move(events)) {
        host_.setDiceTaker([this](int, const QString& deviceName, const QList<int>& places,
                                  const QStringList& texts) {
            return events_.diceProposed ? events_.diceProposed(deviceName, places, texts)
                                        : QList<int>{};
        });
    }

    // The window belongs to the main window but shows this host, so it goes first.
    ~HostedTable() override { delete window_.data(); }

    bool share(const QString& address) override {
        const QHostAddress listenOn =
            address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
        if (!host_.sharing() && !host_.start(kDefaultPort, listenOn))
            return false;
        if (window_ == nullptr) {
            window_ = new TableWindow(owner_, host_);
            QObject::connect(window_.data(), &TableWindow::optionsChanged, window_.data(), [this] {
                takeOptions();
                if (events_.optionsChanged)
                    events_.optionsChanged();
            });
        }
        window_->showSession();
        takeOptions();
        window_->show();
        window_->raise();
        window_->activateWindow();
        return true;
    }

    bool sharing() const override { return host_.sharing(); }
    void publish(const table::TableFrameInput& input) override { host_.publish(input); }
    table::TableOptions options() const override { return host_.options(); }
    void openDice(const std::string& codeText1, const std::string& codeText2) override {
        host_.openDice(codeText1, codeText2);
    }
    void closeDice() override { host_.closeDice(); }
    bool diceOpen() const override { return host_.diceOpen(); }
    TableHost& host() override { return host_; }
    TableWindow* window() override { return window_.data(); }

private:
    // What the players see, as the window's two boxes say.
    void takeOptions() {
        host_.setOptions({window_->opponentValues().isChecked(), window_->forecast().isChecked()});
    }

    QWidget& owner_;
    TableHost host_;
    Events events_;
    QPointer<TableWindow> window_;
};

} // namespace

class SharedTableModule : public QObject, public TableModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KAMPF_TABLE_MODULE_IID)
    Q_INTERFACES(kampf::TableModule)

public:
    std::unique_ptr<TableService> create(QWidget& owner, std::filesystem::path site,
                                         TableService::Events events) override {
        return std::make_unique<HostedTable>(owner, std::move(site), std::move(events));
    }
};

} // namespace kampf

#include "table_module.moc"
