/*
 * Builds the dialog's widgets once and then refills them from the host whenever it reports a
 * change. Three host signals drive it: changed devices rebuild the table, a seat request adds a
 * row, and a started session renews link, QR code and table code. Clicks travel the other way as
 * calls on the host, with the device's id as the key. The request rows are shared state:
 * addRequest adds them, while an answer, a new session or a device that stops asking removes them.
 */
#include "tableserver/table_window.h"

#include "tableserver/table_host.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <qrencode.h>

namespace kampf {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The dialog's children are held as plain pointers because Qt's parent ownership deletes them with
// the window. The host is held by reference and must outlive the window.
TableWindow::TableWindow(QWidget& owner, TableHost& host) : QDialog(&owner), host_(host) {
    setObjectName(QStringLiteral("Spieltisch"));
    setWindowTitle(QStringLiteral("Spieltisch"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    qr_ = new QLabel(this);
    qr_->setObjectName(QStringLiteral("QRCode"));
    top->addWidget(qr_);
    auto* texts = new QVBoxLayout;
    auto* linkCaption = new QLabel(QStringLiteral("Adresse:"), this);
    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("Adresse"));
    link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link_->setWordWrap(true);
    linkCaption->setBuddy(link_);
    auto* codeCaption = new QLabel(QStringLiteral("Tischcode:"), this);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("Tischcode"));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The program's font is set in pixels, a font of the system in points.
    QFont large = code_->font();
    // A font set in pixels reports a point size of -1, so scaling that would give an invalid size.
    // A 15 pixel font takes the second branch and becomes 24 pixels.
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 1.6);
    else
        large.setPixelSize(qRound(large.pixelSize() * 1.6));
    large.setBold(true);
    code_->setFont(large);
    texts->addWidget(linkCaption);
    texts->addWidget(link_);
    texts->addWidget(codeCaption);
    texts->addWidget(code_);
    texts->addStretch();
    top->addLayout(texts, 1);
    layout->addLayout(top);

    // Stays empty until addRequest puts a row in it, so pending requests appear between the link
    // and the device table.
    requests_ = new QVBoxLayout;
    layout->addLayout(requests_);

    devices_ = new QTableWidget(0, 4, this);
    devices_->setObjectName(QStringLiteral("Geraete"));
    devices_->setAccessibleName(QStringLiteral("Geräte"));
    devices_->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Rolle"), QStringLiteral("Zustand"), QString()});
    devices_->verticalHeader()->hide();
    devices_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    devices_->setSelectionMode(QAbstractItemView::NoSelection);
    devices_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    devices_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(devices_, 1);

    opponentValues_ = new QCheckBox(QStringLiteral("Werte des Gegners zeigen"), this);
    opponentValues_->setObjectName(QStringLiteral("WertedesGegnerszeigen"));
    forecast_ = new QCheckBox(QStringLiteral("Prognose zeigen"), this);
    forecast_->setObjectName(QStringLiteral("Prognosezeigen"));
    layout->addWidget(opponentValues_);
    layout->addWidget(forecast_);
    stop_ = new QPushButton(QStringLiteral("Teilen beenden"), this);
    stop_->setObjectName(QStringLiteral("Teilenbeenden"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(stop_);
    layout->addLayout(bottom);

    // The signal carries no state: whoever receives it reads both boxes. As toggled also fires
    // when code changes a box, setting one from the program counts as a change too.
    connect(opponentValues_, &QCheckBox::toggled, this, &TableWindow::optionsChanged);
    connect(forecast_, &QCheckBox::toggled, this, &TableWindow::optionsChanged);
    connect(stop_, &QPushButton::clicked, this, [this] {
        host_.stop();
        // Closing only hides the dialog, since it is not set to delete itself on close. Its
        // connections to the host stay alive and the same window can be shown for the next
        // session.
        close();
    });
    connect(&host_, &TableHost::devicesChanged, this, &TableWindow::showDevices);
    connect(&host_, &TableHost::seatRequested, this, &TableWindow::addRequest);
    // Only the start of a session is handled. When sharing stops, the labels keep their last text
    // until the next session replaces it.
    connect(&host_, &TableHost::sharingChanged, this, [this](bool sharing) {
        if (sharing)
            showSession();
    });
    resize(660, 540);
}

// Can be called repeatedly, also for a session already on display. Pending request rows are
// discarded each time, and the device table is filled last, once the row map is empty.
void TableWindow::showSession() {
    const QString link = host_.link(host_.linkHost());
    link_->setText(link);
    link_->setAccessibleName(link);
    qr_->setPixmap(QPixmap::fromImage(qrImage(link, 4)));
    qr_->setAccessibleName(QStringLiteral("QR-Code der Adresse"));
    code_->setText(host_.tableCode());
    code_->setAccessibleName(host_.tableCode());
    for (QWidget* row : std::as_const(requestRows_))
        row->deleteLater();
    // The widgets are deleted later by the event loop, but the map must forget them now, or
    // showDevices would go through rows already due for deletion.
    requestRows_.clear();
    showDevices();
}

// Returns a null image when the text cannot be encoded. Version 0 lets the library pick the
// smallest code that fits, and the last argument keeps upper and lower case apart.
QImage TableWindow::qrImage(const QString& text, int scale) {
    const QByteArray bytes = text.toUtf8();
    QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (code == nullptr)
        return {};
    constexpr int kQuiet = 4; // modules of white around the code
    // The quiet zone counts on both sides: a code 29 modules wide at scale 4 gives (29 + 8) * 4 =
    // 148 pixels.
    const int size = (code->width + 2 * kQuiet) * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The modules lie row by row, one byte each, and only the lowest bit says black; the other
    // bits are the library's own marks. At scale 4 the module (0, 0) starts at pixel (16, 16),
    // behind the quiet zone.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if ((code->data[y * code->width + x] & 1U) != 0)
                painter.fillRect((x + kQuiet) * scale, (y + kQuiet) * scale, scale, scale,
                                 Qt::black);
    QRcode_free(code);
    return image;
}

// Rebuilds every row instead of comparing with the old ones; the table deletes the items and
// buttons that are replaced or cut off.
void TableWindow::showDevices() {
    const auto& devices = host_.devices();
    devices_->setRowCount(static_cast<int>(devices.size()));
    for (int row = 0; row < static_cast<int>(devices.size()); ++row) {
        const table::DeviceEntry& device = devices[static_cast<std::size_t>(row)];
        const QStringList cells{fromUtf8(device.name), fromUtf8(device.role()),
                                fromUtf8(device.state())};
        for (int column = 0; column < cells.size(); ++column)
            devices_->setItem(row, column, new QTableWidgetItem(cells[column]));
        auto* remove = new QPushButton(QStringLiteral("Entfernen"), devices_);
        remove->setAccessibleName(QStringLiteral("Entfernen: ") + fromUtf8(device.name));
        // The button keeps the id, not the row or a reference into the list, because either may
        // mean another device by the time of the click.
        const table::DeviceId id = device.id;
        connect(remove, &QPushButton::clicked, this, [this, id] { host_.remove(id); });
        devices_->setCellWidget(row, 3, remove);
    }
    // A request whose device left or was answered goes.
    for (auto it = requestRows_.begin(); it != requestRows_.end();) {
        const table::DeviceEntry* device = nullptr;
        for (const table::DeviceEntry& d : devices)
            if (d.id == it.key())
                device = &d;
        // With rows for devices 3 and 4 but only device 3 in the list, row 4 goes; row 3 stays as
        // long as its askingFor is not 0.
        if (device == nullptr || device->askingFor == 0) {
            it.value()->deleteLater();
            // erase already yields the next entry, so the iterator is advanced by hand only when
            // the row stays.
            it = requestRows_.erase(it);
        } else {
            ++it;
        }
    }
}

// A device has at most one row. Without the removal first, a repeated request would overwrite the
// map's pointer and leave the old row on screen with nothing to remove it. The window comes to the
// front even if it had been closed.
void TableWindow::addRequest(table::DeviceId id, const QString& text) {
    removeRequest(id);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text, row);
    auto* allow = new QPushButton(QStringLiteral("Zulassen"), row);
    auto* deny = new QPushButton(QStringLiteral("Ablehnen"), row);
    allow->setAccessibleDescription(text);
    deny->setAccessibleDescription(text);
    layout->addWidget(label, 1);
    layout->addWidget(allow);
    layout->addWidget(deny);
    // The row goes before the host is told, so whatever the host signals in reply finds the
    // request already settled here.
    connect(allow, &QPushButton::clicked, this, [this, id] {
        removeRequest(id);
        host_.allow(id);
    });
    connect(deny, &QPushButton::clicked, this, [this, id] {
        removeRequest(id);
        host_.deny(id);
    });
    requests_->addWidget(row);
    requestRows_.insert(id, row);
    show();
    raise();
}

// An id without a row yields null and nothing happens. Deletion has to be deferred because this
// runs inside the click of a button that belongs to the row.
void TableWindow::removeRequest(table::DeviceId id) {
    if (QWidget* row = requestRows_.take(id))
        row->deleteLater();
}

} // namespace kampf
