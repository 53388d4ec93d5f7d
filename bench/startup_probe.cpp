// The program exactly as its main() starts it, with the first-frame probe beside it: the
// start-up benchmark launches this in turn with the baseline (minimal_window). It keeps out of
// the user's folders: a copy of an unsaved fight there would stop it at the question whether
// to restore the fight.

#include "app/program.h"
#include "bench/first_frame_probe.h"
#include "platform/application.h"
#include "tests/support/temporary_home.h"

int main(int argc, char** argv) {
    kampf::ProgramNameOnly qtArguments(argc > 0 ? argv[0] : nullptr);
    const kampf::test::TemporaryHome home;
    kampf::Application application(qtArguments.argc(), qtArguments.argv());
    const kampf::bench::FirstFrameProbe probe;
    return kampf::runGuarded([] {
        kampf::Program program;
        program.start();
        kampf::Application::exec();
    });
}
