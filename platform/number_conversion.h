#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kampf {

// A text that is no whole number. what() reads "'<text>' ist kein gültiger Integerwert" with
// no full stop: the exception display adds it.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(std::string_view text);

    // The offending text as it was given.
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// Reads a whole number the way the number fields take it: optional leading blanks (spaces
// only), an optional '+' or '-', one or more decimal digits within the signed 32-bit range,
// and nothing after. Anything else, a trailing blank or a hexadecimal form included, throws
// ConvertError. Runs of digits of any length are safe: the value is capped while it is read.
std::int32_t convertToInteger(std::string_view text);

} // namespace kampf
