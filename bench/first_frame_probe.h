#pragma once

// What the start-up benchmark reads from a program it launched: the moment its first window
// has been painted and handed to the screen, and the process's peak memory at that moment.
// The probe prints one line and ends the event loop, so the whole run is start-up, first frame
// and an orderly shutdown. Used by the benchmark builds of the program and of the baseline
// alike, so both pay the same for being watched.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kampf::bench {

// The process's peak resident set so far, in KiB (VmHWM), or -1 where /proc is missing.
inline long peakResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

// CLOCK_MONOTONIC is one clock for all processes, so the launcher can subtract its own
// start time from the time printed here.
inline long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline void copyFile(const char* from, const char* to) {
    std::FILE* in = std::fopen(from, "r");
    std::FILE* out = std::fopen(to, "w");
    char buffer[4096];
    for (std::size_t n = 0;
         in != nullptr && out != nullptr && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        std::fwrite(buffer, 1, n, out);
    if (in != nullptr)
        std::fclose(in);
    if (out != nullptr)
        std::fclose(out);
}

class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // The window's own paint comes first, then its children's, then the flush to the
            // screen; a zero timer fires once that whole pass is done.
            QTimer::singleShot(0, this, [] {
                std::printf("first_frame_ns=%lld peak_rss_kib=%ld\n", monotonicNanoseconds(),
                            peakResidentKiB());
                std::fflush(stdout);
                // For finding where the memory goes: the process's mappings at the first frame.
                if (const char* copy = std::getenv("KAMPF_PROBE_SMAPS"))
                    copyFile("/proc/self/smaps", copy);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace kampf::bench
