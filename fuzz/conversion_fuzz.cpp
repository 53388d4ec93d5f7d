// The number conversion against an independent reading built on std::from_chars: for every
// text both give the same number, or both reject it with the same message.

#include "platform/number_conversion.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Leading blanks, an optional '+', then what from_chars reads must be the whole rest.
std::optional<std::int32_t> referenceConversion(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    std::string_view rest = text.substr(start);
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '-')
            return std::nullopt; // "+-5": from_chars alone would take the minus
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end != rest.data() + rest.size() || rest.empty())
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::optional<std::int32_t> expected = referenceConversion(text);
    try {
        const std::int32_t value = kampf::convertToInteger(text);
        if (!expected || *expected != value)
            std::abort();
    } catch (const kampf::ConvertError& error) {
        // what() is a C string: a text with a NUL byte shows up to that byte, on both sides.
        const std::string message = "'" + text + "' ist kein gültiger Integerwert";
        if (expected || std::strcmp(error.what(), message.c_str()) != 0)
            std::abort();
    }
    return 0;
}
