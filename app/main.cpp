#include "app/program.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    // The program reads no arguments: Qt gets nothing but the program's name, from which it
    // also takes the application's title.
    char fallbackName[] = "kampfgenerator";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    kampf::Application application(qtArgc, qtArgv);
    return kampf::runGuarded([] {
        kampf::Program program;
        program.start();
        kampf::Application::exec();
    });
}
