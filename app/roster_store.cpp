#include "app/roster_store.h"

#include "app/recovery_copy.h"
#include "platform/message_box.h"
#include "setup/weapon_catalog.h"

#include <QApplication>
#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <string_view>

namespace kampf {
namespace {

// A roster of a few thousand fighters stays far below this; a larger file is no roster.
constexpr qint64 kMaxFileSize = qint64{16} * 1024 * 1024;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void showError(const QString& text) {
    messageBox(text, fromUtf8(kErrorCaption), mb::OkCancel);
}

// Reads a roster file; otherwise says why it holds none, and in `opened` whether it could be
// opened at all.
std::optional<Roster> readRosterFile(QFile& file, QString& reason, bool& opened) {
    opened = file.open(QIODevice::ReadOnly);
    if (!opened) {
        reason = file.errorString();
        return std::nullopt;
    }
    if (file.size() > kMaxFileSize) {
        reason = QStringLiteral("Sie ist zu groß für eine Kämpferliste.");
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    auto result =
        readRoster(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (const auto* error = std::get_if<RosterError>(&result)) {
        reason = fromUtf8(error->message);
        return std::nullopt;
    }
    return std::get<Roster>(std::move(result));
}

} // namespace

RosterStore::RosterStore(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

QString RosterStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/kaempferliste.json");
}

const Roster& RosterStore::roster(Box box) {
    if (!loaded_) {
        loaded_ = true;
        Reading reading = read();
        if (reading.roster)
            adopt(std::move(*reading.roster));
        if (!reading.problem.isEmpty())
            showProblem(reading.problem, box);
    }
    return roster_;
}

bool RosterStore::change(const std::function<bool(Roster&)>& change) {
    Reading reading = read();
    const bool firstUse = !loaded_;
    loaded_ = true;
    if (!reading.problem.isEmpty())
        showProblem(reading.problem, Box::Now);
    if (!reading.mayWrite)
        return false;
    // A file set aside just now leaves the roster as this program last knew it: empty at the
    // first use, as the box says.
    if (reading.roster)
        adopt(std::move(*reading.roster));
    else if (firstUse)
        adopt(Roster{});
    Roster next = roster_;
    if (!change(next))
        return false;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const QString problem = writeAtomically(path_, writeRoster(next));
    if (!problem.isEmpty()) {
        showError(QStringLiteral("Die Kämpferliste „%1“ kann nicht gespeichert werden.\n\n%2")
                      .arg(shownPath(path_), problem));
        return false;
    }
    adopt(std::move(next));
    return true;
}

RosterStore::Reading RosterStore::read() {
    QFile file(path_);
    if (!file.exists())
        return {Roster{}, {}, true};
    QString reason;
    bool opened = false;
    if (std::optional<Roster> roster = readRosterFile(file, reason, opened))
        return {std::move(roster), {}, true};
    file.close();
    if (!opened) {
        // Not known to be damaged, only unreadable now: it stays as it is, and nothing may
        // overwrite it.
        return {std::nullopt,
                QStringLiteral("Die Kämpferliste „%1“ kann nicht gelesen werden.\n\n%2\n\nSie "
                               "bleibt, wie sie ist; bis sie sich lesen lässt, merkt sich das "
                               "Programm keine Kämpfer.")
                    .arg(shownPath(path_), reason),
                false};
    }
    bool mayWrite = true;
    const QString problem = setAside(reason, mayWrite);
    return {std::nullopt, problem, mayWrite};
}

QString RosterStore::setAside(const QString& reason, bool& mayWrite) {
    const QFileInfo info(path_);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString head = QStringLiteral("Die Kämpferliste „%1“ ist beschädigt.\n\n%2\n\n")
                             .arg(shownPath(path_), reason);
    // Renaming never replaces a file, so an older damaged file is never lost either.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString aside =
            info.dir().filePath(QStringLiteral("%1.beschaedigt-%2%3.%4")
                                    .arg(info.completeBaseName(), stamp, suffix, info.suffix()));
        if (QFileInfo::exists(aside))
            continue;
        if (QFile::rename(path_, aside)) {
            mayWrite = true;
            return head + QStringLiteral("Sie wurde als „%1“ beiseitegelegt; die Kämpferliste "
                                         "beginnt leer.")
                              .arg(QFileInfo(aside).fileName());
        }
        break;
    }
    mayWrite = false;
    return head + QStringLiteral("Sie ließ sich nicht beiseitelegen; damit sie nicht überschrieben "
                                 "wird, merkt sich das Programm keine Kämpfer, bis sie lesbar ist "
                                 "oder entfernt wurde.");
}

void RosterStore::showProblem(const QString& problem, Box box) {
    if (box == Box::Now) {
        showError(problem);
        return;
    }
    QTimer::singleShot(0, this, [problem] {
        // The menu that asked for the roster closes first, so the box is not hidden under it.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        showError(problem);
    });
}

void RosterStore::adopt(Roster roster) {
    if (roster == roster_)
        return;
    roster_ = std::move(roster);
    emit changed();
}

QStringList RosterStore::namesInGermanOrder(const Roster& roster) {
    // Qt's collation comes from ICU, so German order holds on a machine with only the C locale.
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setNumericMode(true); // "Ork 2" before "Ork 10"
    collator.setCaseSensitivity(Qt::CaseSensitive);
    QStringList names;
    for (const KeptFighter& fighter : roster.fighters())
        names << fromUtf8(fighter.name);
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b; // names equal to the collator keep one order
    });
    return names;
}

std::optional<Roster> RosterStore::readFile(const QString& path) {
    QFile file(path);
    QString reason;
    bool opened = false;
    std::optional<Roster> roster = readRosterFile(file, reason, opened);
    if (!roster)
        showError(QStringLiteral("Die Datei „%1“ kann nicht importiert werden.\n\n%2")
                      .arg(shownPath(path), reason));
    return roster;
}

bool RosterStore::writeFile(const QString& path, const Roster& roster) {
    const QString problem = writeAtomically(path, writeRoster(roster));
    if (!problem.isEmpty()) {
        showError(QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden.\n\n%2")
                      .arg(shownPath(path), problem));
        return false;
    }
    return true;
}

} // namespace kampf
