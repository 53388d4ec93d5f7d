#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kampf::test {

// Sends everything the program keeps between runs (the copy of an unsaved fight, the recent
// files) into a fresh folder that goes with the object: Qt's test mode for its standard
// folders, under a temporary home. Create it before the application object. The benchmarks
// use it too: a copy left in the user's real folder would stop their program at start with
// the question whether to restore it.
class TemporaryHome {
public:
    TemporaryHome() {
        qputenv("HOME", home_.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }

    QString path() const { return home_.path(); }

private:
    QTemporaryDir home_;
};

} // namespace kampf::test
