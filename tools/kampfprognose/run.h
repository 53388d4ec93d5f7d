#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kampf {

// The whole program behind main(): reads the arguments after the program's name, writes the
// result to `out` and any complaint to `err`, and returns the exit status (0, or 2 for a
// faulty command line). A progress bar goes to `err` during a simulation longer than a
// second when `progressBar` is set (main sets it when stderr is a terminal).
int runForecast(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                bool progressBar);

} // namespace kampf
