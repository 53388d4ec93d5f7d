#pragma once

#include "engine/fight_history.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kampf {

// The fight log as a table of texts: the round number, the round report's 26 numbers, who
// lost, where the dice came from ("Tisch" for faces rolled at the table, "Tisch: Anna, Ben" when
// devices at the table sent some of them) and the sentences of
// both attacks, one row per round. Plain C++, so the bytes of a copied or saved log are tested
// without a window, and the web page gets the very same ones.
inline constexpr std::size_t kLogColumns = 31;
// The columns after the 26 numbers: who lost, the dice's source, then fighter 1's and fighter
// 2's attack.
inline constexpr std::size_t kLogLoserColumn = 27;
inline constexpr std::size_t kLogDiceColumn = 28;
inline constexpr std::size_t kLogFirstSentenceColumn = 29;

// The short German column headings, in column order.
const std::array<std::string_view, kLogColumns>& logHeadings();

// Where a table round's faces came from: "Tisch", or "Tisch: Anna, Ben" with the devices that
// sent some of them. A field of "Würfe dieser Runde" filled by a device is marked the same way.
std::string tableDiceSource(const std::vector<std::string>& devices);

// The text of one cell of a round's row.
std::string logCell(const PlayedRound& round, std::size_t column);

// The texts of one round's row.
std::array<std::string, kLogColumns> logRow(const PlayedRound& round);

// The whole table with a heading row, cells joined by `separator`, each row ending in
// `lineEnd`. A cell that holds the separator, a quote or a line break (only a device's name in
// "Würfel" can) is put in quotes, its quotes doubled; every other cell stands as it is.
std::string logText(const FightHistory& rounds, char separator, std::string_view lineEnd);

// The log as it goes to the clipboard: tab-separated, for pasting into a spreadsheet.
std::string logTabSeparated(const FightHistory& rounds);

// The UTF-8 byte order mark: without it, a spreadsheet opening the CSV file reads it in the
// system's old code page and shows "KÃ¤mpfer" for "Kämpfer".
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The log as a CSV file: the UTF-8 byte order mark, then semicolons, a heading row, lines
// ending in CR LF.
std::string logCsv(const FightHistory& rounds);

} // namespace kampf
