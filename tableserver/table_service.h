#pragma once

#include "table/table_view.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace kampf {

class TableHost;
class TableWindow;

// The shared table as the program sees it: the host that serves the players' phones and the
// window "Spieltisch". Both live in a module of their own, which the program loads when the
// game master first shares the table, so that the networking libraries they need (Qt Network,
// Qt WebSockets, the QR code) cost the program's start nothing. This header is all the program
// knows of them; the tests link the module in.
class TableService {
public:
    // The port saved links use; the next free one is taken when it is busy.
    static constexpr quint16 kDefaultPort = 47110;

    // What the table tells the program.
    struct Events {
        // A device sent good faces for its fighter: the fields at `places` (in the round's
        // order) of "Würfe dieser Runde" take `texts`, marked with `deviceName`, except those
        // the game master typed himself; their places are the answer.
        std::function<QList<int>(const QString& deviceName, const QList<int>& places,
                                 const QStringList& texts)>
            diceProposed;
        // "Werte des Gegners zeigen" or "Prognose zeigen" changed what the players see.
        std::function<void()> optionsChanged;
    };

    virtual ~TableService() = default;

    // Starts sharing on `address` (every interface when empty) unless it runs, and shows
    // "Spieltisch"; false when no port from kDefaultPort on was free.
    virtual bool share(const QString& address) = 0;
    virtual bool sharing() const = 0;
    // The whole view as the window holds it now; every device gets it, filtered for it.
    virtual void publish(const table::TableFrameInput& input) = 0;
    // What the players may see, as the window "Spieltisch" says.
    virtual table::TableOptions options() const = 0;
    // While the desk asks for the table's dice, the devices of both fighters are asked too.
    virtual void openDice(const std::string& codeText1, const std::string& codeText2) = 0;
    virtual void closeDice() = 0;
    virtual bool diceOpen() const = 0;

    // The host and the window themselves, for the tests that link the module in.
    virtual TableHost& host() = 0;
    virtual TableWindow* window() = 0;
};

// The module's one entry: it makes the table for the main window `owner`, serving the built
// page in `site`.
class TableModule {
public:
    virtual ~TableModule() = default;
    virtual std::unique_ptr<TableService> create(QWidget& owner, std::filesystem::path site,
                                                 TableService::Events events) = 0;
};

} // namespace kampf

#define KAMPF_TABLE_MODULE_IID "kampfgenerator.TableModule/1"
Q_DECLARE_INTERFACE(kampf::TableModule, KAMPF_TABLE_MODULE_IID)
