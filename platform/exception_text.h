#pragma once

#include <string>
#include <string_view>

namespace kampf {

// The caption of the standard exception display: the program's file name.
inline constexpr std::string_view kProgramTitle = "kampfgenerator";

// The text the standard exception display shows for an exception's message: the message with
// a full stop at its end unless it has one; an empty message stays empty.
std::string exceptionDisplayText(std::string_view message);

} // namespace kampf
