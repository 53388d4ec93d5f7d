#pragma once

#include "table/device_registry.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace kampf {

class TableHost;

// "Spieltisch": what the game master sees of the shared table. Not modal, owned by the main
// window. It shows the link as text and as a QR code, the short table code, the devices with
// their role, state and "Entfernen", each request to roll ("Anna möchte für Kämpfer 1
// würfeln") with "Zulassen" and "Ablehnen", what the players see ("Werte des Gegners zeigen",
// "Prognose zeigen"), and "Teilen beenden". It only shows the host and passes clicks on.
class TableWindow : public QDialog {
    Q_OBJECT

public:
    TableWindow(QWidget& owner, TableHost& host);

    // Shows the link, the QR code and the code of the session that runs now.
    void showSession();
    QLabel& linkLabel() { return *link_; }
    QLabel& qrCode() { return *qr_; }
    QLabel& codeLabel() { return *code_; }
    QTableWidget& deviceList() { return *devices_; }
    QCheckBox& opponentValues() { return *opponentValues_; }
    QCheckBox& forecast() { return *forecast_; }
    QPushButton& stopButton() { return *stop_; }

    // The QR code of `text`, `scale` pixels a module, with the quiet zone around it.
    static QImage qrImage(const QString& text, int scale);

signals:
    // One of the two boxes changed what the players see.
    void optionsChanged();

private:
    void showDevices();
    void addRequest(table::DeviceId id, const QString& text);
    void removeRequest(table::DeviceId id);

    TableHost& host_;
    QLabel* link_;
    QLabel* qr_;
    QLabel* code_;
    QTableWidget* devices_;
    QVBoxLayout* requests_;
    QHash<table::DeviceId, QWidget*> requestRows_;
    QCheckBox* opponentValues_;
    QCheckBox* forecast_;
    QPushButton* stop_;
};

} // namespace kampf
