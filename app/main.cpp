#include "app/program.h"
#include "kampf_version.h"
#include "platform/application.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    // --version prints the release and ends, as a packaged program is expected to.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::cout << "kampfgenerator " << kampf::kVersion << '\n';
            return 0;
        }
    }
    // Otherwise the one argument is a fight file to open (as a file manager passes it). Qt gets
    // nothing but the program's name, from which it also takes the application's title.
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
