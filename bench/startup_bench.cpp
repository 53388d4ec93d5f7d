// Start-up of the program against a minimal Qt Widgets program, and, when a third program is
// given, against the bare form (the main window's controls and nothing else): launches
// them in turn (program, baseline, floor, program, ...) and reports, for each comparison, as medians and as the median of the
// pairs' ratios, the time from launch to the first painted frame, the time of the whole process
// (start-up, first frame, shutdown) and the peak resident memory at the first frame. The
// platform is whatever QT_QPA_PLATFORM says in the environment (bench/run_all.sh runs it
// offscreen and under Xvfb).
// Usage: startup_bench RUNS PROGRAM BASELINE [FLOOR]

#include "bench/stats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using kampf::bench::median;

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Launch {
    double firstFrameMs = 0;
    double wholeMs = 0;
    double rssAtFirstFrameMiB = 0;
};

// Runs `path` once and reads the probe's line from its standard output; exits the benchmark
// when the program fails or prints no line, since a missing frame has no figure.
Launch launch(const char* path) {
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path), nullptr};

    const long long start = monotonicNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", path, std::strerror(spawned));
        std::exit(1);
    }
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const long long end = monotonicNanoseconds();

    long long frameAt = 0;
    long rssKiB = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "first_frame_ns=%lld peak_rss_kib=%ld", &frameAt, &rssKiB) != 2) {
        std::fprintf(stderr, "%s painted no frame (status %d, output '%s')\n", path, status,
                     text.c_str());
        std::exit(1);
    }
    return {static_cast<double>(frameAt - start) / 1e6, static_cast<double>(end - start) / 1e6,
            static_cast<double>(rssKiB) / 1024.0};
}

struct Series {
    std::vector<double> firstFrameMs, wholeMs, rssMiB;
    void add(const Launch& l) {
        firstFrameMs.push_back(l.firstFrameMs);
        wholeMs.push_back(l.wholeMs);
        rssMiB.push_back(l.rssAtFirstFrameMiB);
    }
};

// The medians of both, and the median of the pairs' ratios: each launch of the program is set
// against the baseline's launch right after it, so that a machine that slows down for a while
// moves both sides of a pair alike.
void printRow(const char* name, const std::vector<double>& program,
              const std::vector<double>& baseline) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < program.size() && i < baseline.size(); ++i)
        ratios.push_back(program[i] / baseline[i]);
    std::printf("%-30s %10.1f %10.1f %8.2f\n", name, median(program), median(baseline),
                median(ratios));
}

void printComparison(const char* against, const Series& program, const Series& other) {
    std::printf("%-30s %10s %10s %8s\n", "", "program", against, "ratio");
    printRow("first frame [ms]", program.firstFrameMs, other.firstFrameMs);
    printRow("whole process [ms]", program.wholeMs, other.wholeMs);
    printRow("peak RSS at first frame [MiB]", program.rssMiB, other.rssMiB);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM BASELINE [FLOOR]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* floor = argc == 5 ? argv[4] : nullptr;

    // One untimed round first: the font cache and the page cache are warm for all afterwards.
    launch(argv[2]);
    launch(argv[3]);
    if (floor != nullptr)
        launch(floor);
    Series program, baseline, bare;
    for (int i = 0; i < runs; ++i) {
        program.add(launch(argv[2]));
        baseline.add(launch(argv[3]));
        if (floor != nullptr)
            bare.add(launch(floor));
    }

    std::printf("start-up on %s, %d launches each, alternating; medians, and the median of "
                "the pairs' ratios\n",
                platform != nullptr ? platform : "the default platform", runs);
    printComparison("baseline", program, baseline);
    if (floor != nullptr)
        printComparison("bare form", program, bare);
    return 0;
}
