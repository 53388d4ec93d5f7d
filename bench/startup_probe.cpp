// The program exactly as its main() starts it, with the first-frame probe beside it: the
// start-up benchmark launches this in turn with the baseline (minimal_window).

#include "app/program.h"
#include "bench/first_frame_probe.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    char fallbackName[] = "kampfgenerator";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    kampf::Application application(qtArgc, qtArgv);
    const kampf::bench::FirstFrameProbe probe;
    return kampf::runGuarded([] {
        kampf::Program program;
        program.start();
        kampf::Application::exec();
    });
}
