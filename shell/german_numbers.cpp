/*
 * Formats numbers and percentages by hand from snprintf's plain digits. germanPercent builds on
 * germanNumber and compares the finished texts, so its "<" and ">" follow the very rounding the
 * reader sees.
 */
#include "shell/german_numbers.h"

#include <cmath>
#include <cstdio>

namespace kampf {
namespace {

constexpr double kExactness = 1e-12;

} // namespace

std::string germanNumber(double value, int digits) {
    if (std::isinf(value))
        return "unendlich";
    // The largest double has 309 whole digits; sign, point and end mark leave room for 88
    // decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    std::string plain(buffer);
    std::string text;
    std::size_t pos = 0;
    if (plain.front() == '-') {
        // A value that rounds to zero shows without its minus sign.
        if (plain.find_first_not_of("-0.") != std::string::npos)
            text += '-';
        pos = 1;
    }
    const std::size_t point = plain.find('.');
    const std::size_t wholeEnd = point == std::string::npos ? plain.size() : point;
    for (std::size_t i = pos; i < wholeEnd; ++i) {
        // A full stop goes where a multiple of three digits remains: "1234" gets one before the 2,
        // "123" none in front.
        if (i > pos && (wholeEnd - i) % 3 == 0)
            text += '.';
        text += plain[i];
    }
    if (point != std::string::npos)
        text += ',' + plain.substr(point + 1);
    return text;
}

std::string germanPercent(double share, int digits) {
    const std::string text = germanNumber(100.0 * share, digits);
    const bool zero = share <= kExactness;
    const bool whole = share >= 1.0 - kExactness;
    const std::string smallest = germanNumber(std::pow(10.0, -digits), digits);
    // 0.0004 with one decimal rounds to "0,0" and so reads "< 0,1 %".
    if (!zero && germanNumber(0.0, digits) == text)
        return "< " + smallest + " %";
    if (!whole && germanNumber(100.0, digits) == text)
        return "> " + germanNumber(100.0 - std::pow(10.0, -digits), digits) + " %";
    if (zero)
        return germanNumber(0.0, digits) + " %";
    if (whole)
        return germanNumber(100.0, digits) + " %";
    return text + " %";
}

} // namespace kampf
