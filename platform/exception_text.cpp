/*
 * Copies the message and looks only at its last character: "Halt!" becomes "Halt!.".
 */
#include "platform/exception_text.h"

namespace kampf {

std::string exceptionDisplayText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

} // namespace kampf
