/*
 * Builds the JSON text that a device at the shared table shows of a fight. frameInput() gathers
 * the fight from the desk, and frameText() puts a frame together from the Json helpers above it.
 * One pair of flags, valuesShown, is worked out at the start of a frame and handed down, so that
 * fighter data, round numbers and log columns hide the same side. The log rows are made beforehand
 * and passed in, which lets tableFrames() share them between its three frames. Nothing is kept
 * between calls.
 */
#include "table/table_view.h"

#include "engine/round_report.h"
#include "shell/fight_log_table.h"
#include "shell/fight_result.h"
#include "shell/notices.h"
#include "table/device_registry.h"
#include "table/table_dice.h"
#include "table/table_replies.h"

#include <nlohmann/json.hpp>

namespace kampf::table {

namespace {

using Json = nlohmann::ordered_json;

// A row of the last round's numbers: its caption as the event panel says it, the places of
// fighter 1's and fighter 2's number among the round report's 26, and whether it is one of a
// fighter's values (or tells one, as a total does) that "Werte des Gegners zeigen" hides.
struct NumberRow {
    std::string_view caption;
    std::size_t first;
    bool value;
};
// The order is part of the data: `first` must stay twice the row's position, as isValueNumber()
// finds a row by halving a report index. Thirteen rows of two numbers cover the indices 0 to 25.
constexpr std::array<NumberRow, 13> kNumberRows{{
    {"LP verbleibend", 0, false},
    {"AP verbleibend", 2, false},
    {"Schaden diese Runde", 4, false},
    {"Erfolgswert Angriff", 6, true},
    {"Angriff gewürfelt", 8, false},
    {"Angriff gesamt", 10, true},
    {"Erfolgswert Abwehr", 12, true},
    {"Abwehr gewürfelt", 14, false},
    {"Abwehr gesamt", 16, true},
    {"RK", 18, true},
    {"St", 20, true},
    {"Gs", 22, true},
    {"Gw", 24, true},
}};

// Takes a report index from 0 to 25. Indices 6 and 7 both halve to row 3, "Erfolgswert Angriff",
// and so count as values.
bool isValueNumber(std::size_t reportIndex) {
    return kNumberRows[reportIndex / 2].value;
}

// The log's column of a report number is one past its place among the 26.
bool logColumnShown(std::size_t column, const std::array<bool, 2>& valuesShown) {
    // Column 0 has to leave here, since the subtraction below would wrap around for it.
    if (column == 0 || column == kLogLoserColumn || column == kLogDiceColumn)
        return true;
    if (column >= kLogFirstSentenceColumn)
        return valuesShown[0] && valuesShown[1];
    // Even report indices belong to fighter 1, odd ones to fighter 2. Column 8 gives index 7,
    // fighter 2's "Erfolgswert Angriff", and needs valuesShown[1]; column 9 gives index 8, a
    // rolled number, and is shown regardless.
    const std::size_t reportIndex = column - 1;
    return !isValueNumber(reportIndex) || valuesShown[reportIndex % 2];
}

// `number` must be 1 or 2, as it becomes an array index by subtracting one. The starting LP and AP
// come from the state before the first round; without rounds the current session stands in, so lp
// equals lpStart.
Json fighterJson(const TableFrameInput& input, int number, bool valuesShown) {
    const auto side = static_cast<std::size_t>(number - 1);
    const CombatSession& start = input.rounds.empty() ? input.session : input.rounds.front().before;
    const FighterState& now = number == 1 ? input.session.fighter1 : input.session.fighter2;
    const FighterState& first = number == 1 ? start.fighter1 : start.fighter2;
    Json fighter = Json::object();
    fighter["nummer"] = number;
    fighter["titel"] = "Kämpfer " + std::to_string(number);
    fighter["name"] = input.names[side];
    fighter["lp"] = now.lp;
    fighter["lpStart"] = first.lp;
    fighter["ap"] = now.ap;
    fighter["apStart"] = first.ap;
    if (valuesShown)
        fighter["schaden"] = input.damageTexts[side];
    return fighter;
}

// The newest rounds' log rows, all columns: made once a publish, filtered for each frame.
using LogRows = std::vector<std::array<std::string, kLogColumns>>;

LogRows newestLogRows(const TableFrameInput& input) {
    LogRows rows;
    // The sizes are unsigned, so they are compared before subtracting. With 15 rounds `from` is 3
    // and rounds 3 to 14 are taken; with 5 it is 0.
    const std::size_t from =
        input.rounds.size() > kFrameLogRounds ? input.rounds.size() - kFrameLogRounds : 0;
    for (std::size_t i = from; i < input.rounds.size(); ++i)
        rows.push_back(logRow(input.rounds[i]));
    return rows;
}

// `logRows` must be made from the same input: it then has a row whenever there is a round, which
// back() below depends on.
Json lastRoundJson(const TableFrameInput& input, const std::array<bool, 2>& valuesShown,
                   const LogRows& logRows) {
    if (input.rounds.empty())
        return nullptr;
    const PlayedRound& last = input.rounds.back();
    const RoundReport report(last.after);
    Json rows = Json::array();
    for (const NumberRow& row : kNumberRows) {
        Json values = Json::array();
        for (std::size_t side = 0; side < 2; ++side) {
            // Null keeps the place of a hidden number, so the first entry stays fighter 1's. With
            // the option off, fighter 1's device gets its own RK followed by null, and a viewer
            // gets two nulls.
            if (row.value && !valuesShown[side])
                values.push_back(nullptr);
            else
                values.push_back(report.number(row.first + side));
        }
        rows.push_back({{"titel", row.caption}, {"werte", std::move(values)}});
    }
    Json round = {{"runde", last.after.roundCount}, {"zahlen", std::move(rows)}};
    if (valuesShown[0] && valuesShown[1]) // the log's last row has the round's sentences
        round["saetze"] = {logRows.back()[kLogFirstSentenceColumn],
                           logRows.back()[kLogFirstSentenceColumn + 1]};
    return round;
}

Json logJson(const TableFrameInput& input, const LogRows& all,
             const std::array<bool, 2>& valuesShown) {
    // The columns are picked once and used for headings and cells alike, so both keep the same
    // order and length.
    std::vector<std::size_t> columns;
    Json headings = Json::array();
    for (std::size_t column = 0; column < kLogColumns; ++column) {
        if (logColumnShown(column, valuesShown)) {
            columns.push_back(column);
            headings.push_back(logHeadings()[column]);
        }
    }
    Json rows = Json::array();
    for (const auto& cells : all) {
        Json row = Json::array();
        for (const std::size_t column : columns)
            row.push_back(cells[column]);
        rows.push_back(std::move(row));
    }
    // "runden" counts the whole fight, not the rows sent: after 15 rounds it says 15 beside 12
    // rows.
    return {{"spalten", std::move(headings)},
            {"zeilen", std::move(rows)},
            {"runden", input.rounds.size()}};
}

Json forecastJson(const TableFrameInput& input) {
    // Without odds the object holds "meldung" alone, a key the other form does not have.
    if (!input.forecast)
        return {{"meldung", input.forecastMessage}};
    const ForecastText& text = *input.forecast;
    Json bars = Json::array();
    for (const ForecastBar& bar : text.bars)
        bars.push_back({{"label", bar.label}, {"anteil", bar.share}});
    Json forecast = {{"titel", kForecastTitle}, {"zeilen", text.lines}, {"hinweise", text.notes}};
    if (!text.bars.empty()) {
        forecast["diagramm"] = kForecastChartCaption;
        forecast["balken"] = std::move(bars);
        forecast["beschreibung"] = text.chartDescription;
    }
    return forecast;
}

// TableHost::receive() accepts faces only under the number sent as "anfrage", and expects them in
// the order of the fields listed here.
Json diceJson(const DiceRequest& request, int fighter) {
    const FighterDice dice = fighterDice(request.codeText1, request.codeText2, fighter);
    Json fields = Json::array();
    for (const TableDie& die : dice.dice)
        fields.push_back({{"name", die.name}, {"seiten", die.sides}});
    return {{"anfrage", request.number},
            {"felder", std::move(fields)},
            {"wartet", kDiceWaiting},
            {"verfallen", kDiceExpired}};
}

// Once the newest round left a loser: the caption of the window's box and a line for each
// fighter who lost, by name where the roster gives one.
Json resultJson(const TableFrameInput& input) {
    // A null result makes frameText() leave "ergebnis" out.
    if (input.rounds.empty())
        return nullptr;
    const std::vector<std::string> lines =
        lossLines(RoundReport(input.rounds.back().after), input.names);
    if (lines.empty())
        return nullptr;
    return {{"titel", notices::kFightOverCaption}, {"zeilen", lines}};
}

} // namespace

namespace {

// One device's frame; `rows` are the newest log rows, made once for all devices.
std::string frameText(const TableFrameInput& input, const TableOptions& options, int fighter,
                      const std::optional<DiceRequest>& dice, std::uint64_t serial,
                      const LogRows& rows) {
    // With the option off, the device of fighter 1 gets {true, false}, while a viewer, fighter 0,
    // matches neither comparison and gets {false, false}.
    const std::array<bool, 2> valuesShown{options.showOpponentValues || fighter == 1,
                                          options.showOpponentValues || fighter == 2};
    Json frame = Json::object();
    frame["art"] = "ansicht";
    frame["stand"] = serial;
    frame["rolle"] = fighter == 0 ? std::string(kRoleWatching) : rollingRole(fighter);
    frame["kaempfer"] = fighter;
    frame["kaempferInfo"] = {fighterJson(input, 1, valuesShown[0]),
                             fighterJson(input, 2, valuesShown[1])};
    frame["runde"] = input.session.roundCount;
    // A new fight shows no round yet, though the window keeps its last round line.
    frame["rundenzeile"] = input.rounds.empty() ? std::string() : input.roundLine;
    frame["letzteRunde"] = lastRoundJson(input, valuesShown, rows);
    frame["verlauf"] = logJson(input, rows, valuesShown);
    if (Json result = resultJson(input); !result.is_null())
        frame["ergebnis"] = std::move(result);
    if (options.showForecast)
        frame["prognose"] = forecastJson(input);
    if (fighter != 0 && dice)
        frame["wuerfel"] = diceJson(*dice, fighter);
    // The text is compact and keeps umlauts as UTF-8. With `replace`, bytes that are not valid
    // UTF-8, say in a name, become the replacement character; the default handler would throw.
    return frame.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::array<std::string, 3> tableFrames(const TableFrameInput& input, const TableOptions& options,
                                       const std::optional<DiceRequest>& dice,
                                       std::uint64_t serial) {
    const LogRows rows = newestLogRows(input);
    return {frameText(input, options, 0, dice, serial, rows),
            frameText(input, options, 1, dice, serial, rows),
            frameText(input, options, 2, dice, serial, rows)};
}

// Only the one frame: the page's viewer asks for a viewer's frame alone.
std::string tableFrame(const TableFrameInput& input, const TableOptions& options, int fighter,
                       const std::optional<DiceRequest>& dice, std::uint64_t serial) {
    return frameText(input, options, fighter, dice, serial, newestLogRows(input));
}

// Leaves `forecast` unset: until the caller adds one, a frame with the forecast option on carries
// `forecastMessage` instead.
TableFrameInput frameInput(const Desk& desk) {
    const DeskView view = desk.view();
    TableFrameInput input;
    input.session = desk.session();
    input.rounds = desk.history();
    input.roundLine = view.roundLine;
    input.damageTexts = view.damageTexts;
    input.names = view.fighterNames;
    return input;
}

} // namespace kampf::table
