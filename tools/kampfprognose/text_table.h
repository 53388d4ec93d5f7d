#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kampf {

// Columns aligned by what a terminal shows: a German umlaut is one column, not two bytes.
// The first column is flush left, the others flush right, unless `lastColumnLeft` asks for a
// last column flush left (a bar of a histogram).
class TextTable {
public:
    void addRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    void write(std::ostream& out, bool lastColumnLeft = false) const;

private:
    std::vector<std::vector<std::string>> rows_;
};

std::size_t displayWidth(std::string_view text);

// German number forms: "47,50 %", "6,52". A share that is not exactly 0 or 1 never reads
// "0,00 %" or "100,00 %", but "< 0,01 %" or "> 99,99 %".
std::string percentText(double share);
std::string decimalText(double value, int digits);

} // namespace kampf
