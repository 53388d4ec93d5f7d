/*
 * Formats numbers the German way and lays out rows of text cells as space-aligned columns. Widths
 * count characters, not bytes, and write measures every row before it prints the first, so a long
 * cell in the last row still widens its column from the top.
 */
#include "tools/kampfprognose/text_table.h"

#include "shell/german_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kampf {

std::size_t displayWidth(std::string_view text) {
    // Every byte but a UTF-8 continuation byte starts a character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // "ü" is C3 BC in UTF-8: only C3 counts, so its width is 1.
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

std::string decimalText(double value, int digits) {
    if (std::isinf(value))
        return "unendlich";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    std::string text(buffer);
    std::replace(text.begin(), text.end(), '.', ',');
    // A value that rounds to zero shows without a minus sign.
    if (text.front() == '-' && text.find_first_not_of("-0,") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string percentText(double share) {
    return germanPercent(share, 2);
}

void TextTable::write(std::ostream& out, bool lastColumnLeft) const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row[i]));
    }
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string pad(widths[i] - displayWidth(row[i]), ' ');
            // Last is measured by the widest row; the end cell of a shorter row stays flush right,
            // unless it is also the first.
            const bool left = i == 0 || (lastColumnLeft && i + 1 == widths.size());
            line += i == 0 ? "" : "   ";
            line += left ? row[i] + pad : pad + row[i];
        }
        // For a line of blanks only, npos + 1 wraps to 0 and the whole line goes.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

} // namespace kampf
