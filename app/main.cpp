#include "app/program.h"
#include "kampf_version.h"
#include "platform/application.h"
#include "shell/program_help.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    // --help and --version print and end before Qt is started, as a packaged program is
    // expected to: no window, no display needed.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option(argv[i]);
        if (option == "--help" || option == "-h") {
            std::cout << kampf::kProgramHelp;
            return 0;
        }
        if (option == "--version") {
            std::cout << "kampfgenerator " << kampf::kVersion << '\n';
            return 0;
        }
    }
    // Otherwise the first argument that is no option is a fight file to open (as a file manager
    // passes it); every other argument is ignored. Qt gets nothing but the program's name,
    // from which it also takes the application's title.
    QString fightFile;
    for (int i = 1; i < argc && fightFile.isEmpty(); ++i) {
        if (argv[i][0] != '-')
            fightFile = QString::fromLocal8Bit(argv[i]);
    }
    kampf::ProgramNameOnly qtArguments(argc > 0 ? argv[0] : nullptr);
    kampf::Application application(qtArguments.argc(), qtArguments.argv());
    return kampf::runGuarded([&fightFile] {
        kampf::Program program;
        program.start(fightFile);
        kampf::Application::exec();
    });
}
