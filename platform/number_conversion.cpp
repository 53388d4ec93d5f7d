#include "platform/number_conversion.h"

namespace kampf {

namespace {

std::string convertMessage(std::string_view text) {
    std::string message = "'";
    message += text;
    message += "' ist kein gültiger Integerwert";
    return message;
}

} // namespace

ConvertError::ConvertError(std::string_view text)
    : std::runtime_error(convertMessage(text)), text_(text) {}

std::int32_t convertToInteger(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        throw ConvertError(text);

    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+')
        ++pos;
    if (pos == text.size())
        throw ConvertError(text);

    // The magnitude is held in 64 bits and checked after every digit, so it never exceeds
    // 10 * 2^31 + 9 however many digits follow.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            throw ConvertError(text);
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit)
            throw ConvertError(text);
    }

    // Negating in uint32_t keeps -2147483648 well defined; the conversion back is exact.
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace kampf
