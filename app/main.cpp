#include "app/program.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    // The one argument is a fight file to open (as a file manager passes it). Qt gets nothing
    // but the program's name, from which it also takes the application's title.
    const QString fightFile = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    char fallbackName[] = "kampfgenerator";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    kampf::Application application(qtArgc, qtArgv);
    return kampf::runGuarded([&fightFile] {
        kampf::Program program;
        program.start(fightFile);
        kampf::Application::exec();
    });
}
