// The start-up baseline: the least a Qt Widgets program does to show a window, one label in
// one window opened maximized, watched by the same first-frame probe as the program.

#include "bench/first_frame_probe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const kampf::bench::FirstFrameProbe probe;
    QLabel label(QStringLiteral("Kampfgenerator"));
    label.showMaximized();
    return QApplication::exec();
}
