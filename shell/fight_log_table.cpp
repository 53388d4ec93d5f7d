/*
 * Turns played rounds into a table of texts and joins that table into one string for the clipboard
 * or a CSV file. A column's number decides what its cell holds, so the headings, the column
 * constants and the branches that fill a cell must change together. Single cells make up a row,
 * and the heading and the rows pass through the same quoting step. The two output formats differ
 * in separator, line end and the leading byte order mark.
 */
#include "shell/fight_log_table.h"

#include "engine/attack_sentence.h"
#include "engine/round_report.h"

namespace kampf {

namespace {

// "K1" and "K2" stand for the two fighters, in the order of the event panel.
constexpr std::array<std::string_view, kLogColumns> kHeadings{"Runde",
                                                              "LP K1",
                                                              "LP K2",
                                                              "AP K1",
                                                              "AP K2",
                                                              "Schaden K1",
                                                              "Schaden K2",
                                                              "EW Angriff K1",
                                                              "EW Angriff K2",
                                                              "Angriffswurf K1",
                                                              "Angriffswurf K2",
                                                              "Angriff gesamt K1",
                                                              "Angriff gesamt K2",
                                                              "EW Abwehr K1",
                                                              "EW Abwehr K2",
                                                              "Abwehrwurf K1",
                                                              "Abwehrwurf K2",
                                                              "Abwehr gesamt K1",
                                                              "Abwehr gesamt K2",
                                                              "RK K1",
                                                              "RK K2",
                                                              "St K1",
                                                              "St K2",
                                                              "Gs K1",
                                                              "Gs K2",
                                                              "Gw K1",
                                                              "Gw K2",
                                                              "verloren",
                                                              "Würfel",
                                                              "Angriff von K1",
                                                              "Angriff von K2"};

std::string_view loserText(const RoundReport& report) {
    // Tested first, because the single checks below would report a round that both lost as fighter
    // 1's alone.
    if (report.fighter1Lost() && report.fighter2Lost())
        return "beide";
    if (report.fighter1Lost())
        return "Kämpfer 1";
    if (report.fighter2Lost())
        return "Kämpfer 2";
    return "";
}

// A template because the headings are string views while a round's row holds strings. The last
// cell gets no separator after it, only `lineEnd`.
template <typename Cells>
void appendLine(std::string& text, const Cells& cells, char separator, std::string_view lineEnd) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += separator;
        const std::string_view cell = cells[i];
        // The separator is part of the search, so the same cell may be quoted in one format and
        // plain in another: "Tisch: Anna, Ben" stays plain with a tab or a semicolon, but a comma
        // as separator would put it in quotes.
        if (cell.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
            text += cell;
            continue;
        }
        // Only a device's name brings such a character; quoted as spreadsheets read it.
        text += '"';
        // Each inner quote is written twice so that it does not end the cell: A"B comes out as
        // "A""B".
        for (const char c : cell) {
            text += c;
            if (c == '"')
                text += '"';
        }
        text += '"';
    }
    text += lineEnd;
}

} // namespace

const std::array<std::string_view, kLogColumns>& logHeadings() {
    return kHeadings;
}

std::string tableDiceSource(const std::vector<std::string>& devices) {
    std::string text = "Tisch";
    // The first name follows a colon, later ones a comma. Names go in unchanged here; appendLine
    // quotes them where the table needs it.
    for (std::size_t i = 0; i < devices.size(); ++i)
        text += (i == 0 ? ": " : ", ") + devices[i];
    return text;
}

// `column` must be below kLogColumns. The branches take out the special columns first, so that the
// last line is left with the report's numbers alone.
std::string logCell(const PlayedRound& round, std::size_t column) {
    const RoundReport report(round.after);
    // The count after the round is the round's own number. Column 0 must leave here, since `column
    // - 1` below would wrap around for it.
    if (column == 0)
        return std::to_string(round.after.roundCount);
    if (column == kLogLoserColumn)
        return std::string(loserText(report));
    // Rounds whose dice did not come from the table get an empty cell, so the row keeps its full
    // width.
    if (column == kLogDiceColumn) {
        return round.draw.source == RollSource::Table ? tableDiceSource(round.tableDevices)
                                                      : std::string();
    }
    // Column 29 takes sentence 0, fighter 1's attack, and column 30 takes sentence 1. The
    // sentences need the state on both sides of the round.
    if (column >= kLogFirstSentenceColumn)
        return roundSentences(round.before, round.after)[column - kLogFirstSentenceColumn];
    // Only columns 1 to 26 arrive here and become the report's numbers 0 to 25: column 1, "LP K1",
    // reads number 0.
    return std::to_string(report.number(column - 1));
}

std::array<std::string, kLogColumns> logRow(const PlayedRound& round) {
    std::array<std::string, kLogColumns> row;
    for (std::size_t column = 0; column < kLogColumns; ++column)
        row[column] = logCell(round, column);
    return row;
}

std::string logText(const FightHistory& rounds, char separator, std::string_view lineEnd) {
    std::string text;
    // The heading is written even for an empty history, which then yields this one line.
    appendLine(text, kHeadings, separator, lineEnd);
    for (const PlayedRound& round : rounds)
        appendLine(text, logRow(round), separator, lineEnd);
    return text;
}

std::string logTabSeparated(const FightHistory& rounds) {
    return logText(rounds, '\t', "\n");
}

std::string logCsv(const FightHistory& rounds) {
    // The mark is added here and not in logText, so it stands once before the heading and stays
    // out of the clipboard text.
    return std::string(kUtf8Mark) + logText(rounds, ';', "\r\n");
}

} // namespace kampf
