/*
 * Passes the arguments after the program's name to the forecast and returns its exit status.
 */
#include "tools/kampfprognose/run.h"

#include <iostream>
#include <string_view>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return kampf::runForecast(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
