/*
 * Turns finished results into output, either aligned German text or one line of JSON, as
 * options.json decides. Each public function deals with JSON first and returns, so what follows is
 * the text path. Fighter tables, fractions, shares and histograms come from helpers in the unnamed
 * namespace, which keeps the reports alike in wording and rounding. Arrays count the fighters from
 * 0 while the printed names count from 1. An attack belongs to the fighter who makes it, so what a
 * fighter loses is always read from the opponent's attack. No state is kept between calls.
 */
#include "tools/kampfprognose/report.h"

#include "engine/attack_sentence.h"
#include "engine/round_report.h"
#include "engine/wrapping.h"
#include "forecast/round_bins.h"
#include "shell/forecast_text.h"
#include "tools/kampfprognose/statistics.h"
#include "tools/kampfprognose/text_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace kampf {
namespace {

// Objects keep their keys in the order they are set, the order scripts have always seen.
using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxBins = 30; // bins of the round histogram
// Length of the longest bar in characters; the other bars are scaled to it.
constexpr std::size_t kBarWidth = 40;
// Smallest leftover share for which writeOdds adds its note on the last round computed; a rest of
// 1e-7 goes unmentioned.
constexpr double kListedRest = 1e-6;

// Takes the fighter's number, 1 or 2, not the index 0 or 1 used for the arrays.
std::string fighterName(int fighter) {
    return "Kämpfer " + std::to_string(fighter);
}
std::string number(std::int64_t value) {
    return std::to_string(value);
}

// ---- what both modes show of the fighters

std::string lpText(const ForecastOptions& options, std::size_t i) {
    // The entered LP come first, and the current LP follow in brackets only when that optional
    // holds a value: 30 and 12 give "30 (jetzt 12)".
    std::string text = number(options.enteredLp[i]);
    if (options.currentLp[i])
        text += " (jetzt " + number(*options.currentLp[i]) + ")";
    return text;
}

// Adds to a table the caller owns and leaves the writing to the caller, so writeOdds can append
// its own rows and have them aligned with these.
void addFighterRows(TextTable& table, const ForecastOptions& options) {
    table.addRow({"", fighterName(1), fighterName(2)});
    // Calls `value` with index 0 and then 1, which keeps each figure under the right name in the
    // heading.
    const auto row = [&](std::string caption, auto value) {
        table.addRow({std::move(caption), value(0), value(1)});
    };
    // `member` is captured by value because the parameter is gone by the time `row` calls the
    // inner lambda; a reference to it would dangle. `options` outlives the whole call and can be
    // captured by reference.
    const auto field = [&](std::int32_t FighterState::*member) {
        return [&options, member](std::size_t i) {
            return number(options.fight.fighters[i].values.*member);
        };
    };
    row("LP", [&](std::size_t i) { return lpText(options, i); });
    row("AP", field(&FighterState::ap));
    row("Erfolgswert Angriff", field(&FighterState::attackValue));
    row("Erfolgswert Abwehr", field(&FighterState::defenceValue));
    row("RK", field(&FighterState::armour));
    row("Waffe", [&](std::size_t i) { return options.weaponLabels[i]; });
}

// "lp" is the entered figure and "jetztLp" the one in the fight setup. Unlike lpText, which shows
// the current LP only when they were given, this writes both keys every time.
Json fighterJson(const ForecastOptions& options, std::size_t i) {
    const FighterSetup& fighter = options.fight.fighters[i];
    return {{"lp", options.enteredLp[i]},
            {"jetztLp", fighter.values.lp},
            {"ap", fighter.values.ap},
            {"angriff", fighter.values.attackValue},
            {"abwehr", fighter.values.defenceValue},
            {"rk", fighter.values.armour},
            {"waffe", options.weaponLabels[i]},
            {"schaden", fighter.damageText}};
}

// A fraction to twelve significant digits, as the figures have always been given: the exact
// odds carry rounding noise in their last digits (a certain outcome comes out as
// 0.9999999999999997), and a simulated estimate means far fewer digits than that.
Json fraction(double value) {
    // Twelve significant digits with sign, point and exponent need at most 19 characters, as in
    // -1.23456789012e-308, so the buffer always suffices.
    char text[32];
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12).ptr;
    // from_chars leaves its target untouched when it fails, so the unrounded value is the
    // fallback.
    double rounded = value;
    // Reading the digits back gives the double nearest to them: 0.9999999999999997 is written as
    // "1", returns as 1.0 and leaves below as the integer 1.
    std::from_chars(text, end, rounded);
    // A whole number is written without a fraction part ("1", not "1.0"), as twelve digits
    // write it; beyond twelve digits they would write an exponent, so the double stays.
    constexpr double kWholeDigitsLimit = 1e12;
    // Infinity and NaN must not reach the cast, which is undefined for them. They leave as doubles
    // instead, and writeJson turns them into null.
    if (std::isfinite(rounded) && std::abs(rounded) < kWholeDigitsLimit &&
        rounded == std::trunc(rounded))
        return static_cast<std::int64_t>(rounded);
    return rounded;
}

// One line. A number that is not finite (an endless fight's expected rounds) comes out as
// null; a text that is not valid UTF-8 is mended rather than refused.
void writeJson(std::ostream& out, const Json& json) {
    out << json.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// ---- the distribution of rounds

// The rounds of the histogram: real round numbers when the fight's past is known (a fresh
// fight, or one read with --datei), else rounds counted from now.
std::int32_t roundOffset(const ForecastOptions& options) {
    // With 5 rounds played, the share at index 0 belongs to round 6; with nothing known the offset
    // is 0 and the same share belongs to round 1.
    return options.roundsPlayed.value_or(0);
}

// Must agree with roundOffset. Current LP without a known number of rounds mean a fight already
// under way, whose rounds can only be counted from now. With neither given the fight is fresh, and
// its round numbers are the real ones.
std::string_view histogramHeading(const ForecastOptions& options) {
    const bool fromNow = !options.roundsPlayed && (options.currentLp[0] || options.currentLp[1]);
    return fromNow ? "Kampfende in weiteren Runden" : "Kampfende mit Runde";
}

// Scales to the largest share and rounds to the nearest whole character: 0.05 beside a largest
// share of 0.2 gives 0.25 * 40 = 10 characters.
std::string bar(double share, double largest) {
    // Without this, shares that are all zero would lead to 0 / 0, and lround has no defined result
    // for NaN.
    if (largest <= 0.0)
        return "";
    return std::string(static_cast<std::size_t>(std::lround(share / largest * kBarWidth)), '#');
}

// The histogram, with a second column of shares (the simulation's) when `other` is given.
void writeRoundHistogram(std::ostream& out, const ForecastOptions& options,
                         const std::vector<double>& shares, double rest,
                         const std::vector<double>* other, double otherRest) {
    // The bins are chosen from the first column alone. `other` is then summed over the same bins,
    // so both figures in a row cover the same rounds.
    const std::vector<RoundBin> bins = roundBins(shares, rest, kMaxBins);
    // The scale comes from the binned shares of the first column, as do the bars. The second
    // column appears as numbers only and may exceed `largest` without affecting any bar.
    double largest = 0.0;
    for (const RoundBin& bin : bins)
        largest = std::max(largest, binShare(shares, rest, bin));
    TextTable table;
    if (other != nullptr)
        table.addRow({"Runden", "genau", "simuliert", ""});
    else
        table.addRow({"Runden", "Anteil", ""});
    for (const RoundBin& bin : bins) {
        const double share = binShare(shares, rest, bin);
        std::vector<std::string> row{roundBinLabel(bin, roundOffset(options)), percentText(share)};
        if (other != nullptr)
            row.push_back(percentText(binShare(*other, otherRest, bin)));
        row.push_back(bar(share, largest));
        table.addRow(std::move(row));
    }
    table.write(out, true);
}

// Index n stands for a fight that ends with round n + 1, and rounds without a share are left out:
// {0, 0.25} gives a single entry with "runden" 2. roundOffset is not added, so these rounds count
// from the start of the calculation even where the text histogram shows later round numbers.
Json roundSharesJson(const std::vector<double>& shares) {
    Json list = Json::array();
    for (std::size_t n = 0; n < shares.size(); ++n)
        if (shares[n] > 0.0)
            list.push_back({{"runden", n + 1}, {"anteil", fraction(shares[n])}});
    return list;
}

// ---- exact odds

void addOutcomeRows(TextTable& table, const ExactOdds& odds) {
    table.addRow({"nur " + fighterName(1) + " verliert", percentText(odds.only1Loses)});
    table.addRow({"nur " + fighterName(2) + " verliert", percentText(odds.only2Loses)});
    table.addRow({"beide verlieren", percentText(odds.bothLose)});
    table.addRow({"kein Ende möglich", percentText(odds.noEnd)});
    table.addRow({"Runden im Mittel", decimalText(odds.expectedRounds, 2)});
}

// Fighter i's own attack, and what fighter i loses per round (the opponent's attack).
const AttackOdds& ownAttack(const ExactOdds& odds, std::size_t i) {
    // This and attackOn return references into `odds`, which must outlive them.
    return i == 0 ? odds.attack1 : odds.attack2;
}
// The index is crossed on purpose: fighter 1 loses LP through the attack of fighter 2, which is
// kept in attack2.
const AttackOdds& attackOn(const ExactOdds& odds, std::size_t i) {
    return i == 0 ? odds.attack2 : odds.attack1;
}

// Sets keys on the caller's object instead of returning a new one, so the exact figures stand at
// the top level for both writeOdds and writeSimulation. The order of the assignments is the order
// of the keys in the output, so moving a line changes what readers see.
void addExactJson(Json& json, const ExactOdds& odds) {
    json["nur1verliert"] = fraction(odds.only1Loses);
    json["nur2verliert"] = fraction(odds.only2Loses);
    json["beideVerlieren"] = fraction(odds.bothLose);
    json["keinEnde"] = fraction(odds.noEnd);
    json["rundenErwartet"] = fraction(odds.expectedRounds);
    json["rundenVerteilung"] = roundSharesJson(odds.roundShares);
    // What the listed rounds leave over has no entry in the list, so it gets a key of its own.
    json["rundenVerteilungRest"] = fraction(odds.roundsRest);
}

// `odds` may be null, as in a simulation without exact figures. The three computed keys are then
// absent from both fighters, not set to null.
void addFightersJson(Json& json, const ForecastOptions& options, const ExactOdds* odds) {
    for (std::size_t i = 0; i < 2; ++i) {
        Json fighter = fighterJson(options, i);
        if (odds != nullptr) {
            fighter["trefferchance"] = fraction(ownAttack(*odds, i).hit);
            // This is the chance that the fighter's own attack is parried by the opponent, not
            // that this fighter parries.
            fighter["parierchance"] = fraction(ownAttack(*odds, i).parried);
            // Hit and parry come from the fighter's own attack, but the loss comes from the
            // opponent's, hence attackOn.
            fighter["lpVerlustJeRunde"] = fraction(attackOn(*odds, i).expectedLpLoss());
        }
        json[i == 0 ? "kaempfer1" : "kaempfer2"] = std::move(fighter);
    }
}

// ---- simulation

struct SimulatedFigures {
    // Shares of all simulated fights. The four cases exclude one another and together cover each
    // fight, because playFight adds to exactly one of them.
    Estimate only1, only2, both, cutOff;
    // Share of rounds in which the attack made by the fighter with index i hits.
    std::array<Estimate, 2> hit;
    std::array<Estimate, 2> lpLoss; // what fighter i loses per round
    // False when each fight was cut off at the round limit. `rounds` then holds no measured value
    // and must not be shown.
    bool roundsKnown = false;
    // Mean length of the finished fights.
    Estimate rounds;
};

// Two denominators are at work: outcomes are shares of the fights, while hits and LP losses are
// taken per round played. Mixing them up would distort the figures by the average length of a
// fight.
SimulatedFigures simulatedFigures(const SimulationResult& r) {
    SimulatedFigures f;
    f.only1 = shareEstimate(r.only1Loses, r.fights);
    f.only2 = shareEstimate(r.only2Loses, r.fights);
    f.both = shareEstimate(r.bothLose, r.fights);
    f.cutOff = shareEstimate(r.cutOff, r.fights);
    for (std::size_t i = 0; i < 2; ++i) {
        f.hit[i] = shareEstimate(r.attacks[i].hits, r.rounds);
        // The sums of an attack hold what its target lost, so the losses of fighter i are found
        // under the other index, 1 - i.
        const SimulationResult::Attack& on = r.attacks[1 - i];
        f.lpLoss[i] = meanEstimate(on.lpLoss, on.lpLossSquares, r.rounds);
    }
    // A fight that was cut off has no known length and stays out of the mean: with 1000 fights and
    // 40 cut off, the sum of rounds is divided by 960.
    const std::uint64_t finished = r.fights - r.cutOff;
    f.roundsKnown = finished > 0;
    if (f.roundsKnown)
        f.rounds = meanEstimate(r.finishedRounds, r.finishedRoundSquares, finished);
    return f;
}

// Divides by all fights, including those cut off, so these shares and the cut-off share in
// writeSimulation add up to 1. At least one fight must have been played.
std::vector<double> simulatedShares(const SimulationResult& r) {
    std::vector<double> shares(r.endedInRound.size());
    for (std::size_t n = 0; n < shares.size(); ++n)
        shares[n] = static_cast<double>(r.endedInRound[n]) / static_cast<double>(r.fights);
    return shares;
}

// `share` chooses the format: percentages for shares, three decimals for means per round. It must
// be the same flag addComparedRow uses for the estimate, or value and interval would appear in
// different units.
std::string intervalText(const Estimate& e, bool share) {
    const auto text = [share](double v) { return share ? percentText(v) : decimalText(v, 3); };
    return text(e.low) + " bis " + text(e.high);
}

// Without exact figures the row has three cells and `exactValue` is ignored; with them it has
// five, the last being a remark under no heading. The header in writeSimulation adds its "genau"
// on the same condition, and the two must change together or the columns shift.
void addComparedRow(TextTable& table, std::string caption, const ExactOdds* exact,
                    double exactValue, const Estimate& estimate, bool share) {
    const auto text = [share](double v) { return share ? percentText(v) : decimalText(v, 3); };
    std::vector<std::string> row{std::move(caption)};
    if (exact != nullptr)
        row.push_back(text(exactValue));
    row.push_back(text(estimate.value));
    row.push_back(intervalText(estimate, share));
    // The remark appears when the interval misses the exact value. With 95 % intervals about one
    // row in twenty is expected to do so by chance, so a single remark does not show that the
    // calculations disagree.
    if (exact != nullptr)
        row.push_back(estimate.covers(exactValue) ? "" : "außerhalb");
    table.addRow(std::move(row));
}

Json estimateJson(const Estimate& e) {
    return {{"wert", fraction(e.value)}, {"von", fraction(e.low)}, {"bis", fraction(e.high)}};
}

// ---- the fight log

std::string rollText(std::int32_t value, std::int32_t roll, std::int32_t total) {
    // The total is printed as the engine stored it and not added up again: 12, 4 and 16 give "12 +
    // 4 = 16".
    return number(value) + " + " + number(roll) + " = " + number(total);
}

// A damage text of "0" marks a fighter without a weapon, so zero damage then reads "0 (keine
// Waffe)".
std::string damageText(const FighterState& fighter, const FighterSetup& setup) {
    const std::string code = setup.damageText == "0" ? "keine Waffe" : setup.damageText;
    return number(fighter.damage) + " (" + code + ")";
}

// Prints the state after the round. The session no longer holds the earlier LP and AP, so the
// losses in the two sentences are worked out from the "before" values stored beside it.
void writeRoundText(std::ostream& out, const ForecastOptions& options, const LoggedRound& round) {
    const CombatSession& s = round.after;
    const FighterState& f1 = s.fighter1;
    const FighterState& f2 = s.fighter2;
    out << "Runde " << s.roundCount << (round.table ? " (Würfel vom Tisch)" : "") << '\n';
    TextTable table;
    table.addRow({"", "Angriff", "Abwehr", "Schaden", "LP", "AP"});
    // `n` is the printed number, 1 or 2, so the setup is found at n - 1.
    const auto fighterRow = [&](const FighterState& f, int n) {
        table.addRow({fighterName(n), rollText(f.attackValue, f.attackRoll, f.attackTotal),
                      rollText(f.defenceValue, f.defenceRoll, f.defenceTotal),
                      damageText(f, options.fight.fighters[static_cast<std::size_t>(n - 1)]),
                      number(f.lp), number(f.ap)});
    };
    fighterRow(f1, 1);
    fighterRow(f2, 2);
    table.write(out);
    // The attacker goes first, then the defender, and both differences are the defender's losses,
    // before minus after: 20 LP before and 13 after give 7.
    out << attackSentence(f1, f2, 1, wrappingSub(round.apBefore2, f2.ap),
                          wrappingSub(round.lpBefore2, f2.lp))
        << '\n';
    // The same with the roles exchanged: fighter 2 attacks, so the AP and LP of fighter 1 are
    // compared.
    out << attackSentence(f2, f1, 2, wrappingSub(round.apBefore1, f1.ap),
                          wrappingSub(round.lpBefore1, f1.lp))
        << "\n\n";
}

} // namespace

void writeOdds(std::ostream& out, const ForecastOptions& options, const ExactOdds& odds) {
    if (options.json) {
        Json json = Json::object();
        addExactJson(json, odds);
        addFightersJson(json, options, &odds);
        writeJson(out, json);
        return;
    }
    out << "Genaue Aussichten des Kampfes (faire Würfel)\n\n";
    TextTable fighters;
    addFighterRows(fighters, options);
    fighters.addRow(
        {"Trefferchance je Runde", percentText(odds.attack1.hit), percentText(odds.attack2.hit)});
    fighters.addRow(
        {"pariert je Runde", percentText(odds.attack1.parried), percentText(odds.attack2.parried)});
    // The columns are crossed like attackOn: the loss of fighter 1 comes from attack2 and stands
    // in the first column.
    fighters.addRow({"eigener LP-Verlust je Runde", decimalText(odds.attack2.expectedLpLoss(), 3),
                     decimalText(odds.attack1.expectedLpLoss(), 3)});
    fighters.write(out);
    out << "\nAusgang\n";
    TextTable outcome;
    addOutcomeRows(outcome, odds);
    outcome.write(out);
    // An endless fight has no last round to plot, so the report stops before the histogram. A
    // share of any size above zero is enough for that.
    if (odds.noEnd > 0.0) {
        out << "\nKein Angriff kann je LP kosten: der Kampf endet nie.\n";
        return;
    }
    out << '\n' << histogramHeading(options) << '\n';
    writeRoundHistogram(out, options, odds.roundShares, odds.roundsRest, nullptr, 0.0);
    // The last computed round is the number of shares plus the offset: 200 shares after 5 rounds
    // already played give round 205. The cast comes before the addition so that the sum is signed.
    if (odds.roundsRest >= kListedRest)
        out << "(Runde für Runde gerechnet bis Runde "
            << static_cast<std::int64_t>(odds.roundShares.size()) + roundOffset(options)
            << "; der Rest steht in der letzten Zeile.)\n";
}

void writeSimulation(std::ostream& out, const ForecastOptions& options, const ExactOdds* exact,
                     const SimulationResult& result) {
    const SimulatedFigures sim = simulatedFigures(result);
    if (options.json) {
        Json json = Json::object();
        if (exact != nullptr)
            addExactJson(json, *exact);
        addFightersJson(json, options, exact);
        // The simulated figures sit in an object of their own because they reuse keys such as
        // "nur1verliert" that the exact figures hold at the top level. "rundenErwartet" is null
        // when no fight finished.
        json["simulation"] = {
            {"kaempfe", result.fights},
            {"seed", options.seed},
            {"rundenlimit", options.roundLimit},
            {"runden", result.rounds},
            {"nur1verliert", estimateJson(sim.only1)},
            {"nur2verliert", estimateJson(sim.only2)},
            {"beideVerlieren", estimateJson(sim.both)},
            {"abgebrochen", estimateJson(sim.cutOff)},
            {"rundenErwartet", sim.roundsKnown ? estimateJson(sim.rounds) : Json(nullptr)},
            {"trefferchance1", estimateJson(sim.hit[0])},
            {"trefferchance2", estimateJson(sim.hit[1])},
            {"lpVerlustJeRunde1", estimateJson(sim.lpLoss[0])},
            {"lpVerlustJeRunde2", estimateJson(sim.lpLoss[1])},
            {"rundenVerteilung", roundSharesJson(simulatedShares(result))},
        };
        writeJson(out, json);
        return;
    }
    out << "Simulation: " << result.fights << " Kämpfe, Startwert " << options.seed
        << ", Rundenlimit " << options.roundLimit << "\n\n";
    TextTable fighters;
    addFighterRows(fighters, options);
    fighters.write(out);
    out << '\n';
    // `exact` being null does not say why, so the reason is asked of the fight itself. Any answer
    // other than Loss is reported as LP out of range, so a further kind of limit would need a
    // branch of its own.
    if (exact == nullptr && exactOddsLimit(options.fight) == ExactOddsLimit::Loss)
        out << "Keine genaue Rechnung: ein Treffer kann mehr als " << kMaxExactLoss
            << " LP kosten.\n\n";
    else if (exact == nullptr)
        out << "Keine genaue Rechnung: LP außerhalb von " << kMinExactLp << " bis " << kMaxExactLp
            << ".\n\n";

    TextTable table;
    std::vector<std::string> header{""};
    if (exact != nullptr)
        header.push_back("genau");
    header.insert(header.end(), {"simuliert", "95-%-Intervall"});
    table.addRow(std::move(header));
    // Lets the rows below read exact figures without a null check each time. The values never
    // show, since addComparedRow ignores them when `exact` is null.
    const ExactOdds none;
    const ExactOdds& e = exact != nullptr ? *exact : none;
    addComparedRow(table, "nur " + fighterName(1) + " verliert", exact, e.only1Loses, sim.only1,
                   true);
    addComparedRow(table, "nur " + fighterName(2) + " verliert", exact, e.only2Loses, sim.only2,
                   true);
    addComparedRow(table, "beide verlieren", exact, e.bothLose, sim.both, true);
    // Sets the exact chance of an endless fight beside the share of fights stopped at the limit. A
    // stopped fight might still have ended later, so a low limit can push the simulated share
    // above the exact one.
    addComparedRow(table, "kein Ende / Rundenlimit", exact, e.noEnd, sim.cutOff, true);
    // No finished fight means no mean, so the row is left out altogether.
    if (sim.roundsKnown)
        addComparedRow(table, "Runden im Mittel", exact, e.expectedRounds, sim.rounds, false);
    for (std::size_t i = 0; i < 2; ++i) {
        const int n = static_cast<int>(i) + 1;
        addComparedRow(table, "Trefferchance " + fighterName(n), exact, ownAttack(e, i).hit,
                       sim.hit[i], true);
        // sim.lpLoss is already ordered by the fighter who loses, so the exact figure has to come
        // through attackOn to match it.
        addComparedRow(table, "LP-Verlust je Runde " + fighterName(n), exact,
                       attackOn(e, i).expectedLpLoss(), sim.lpLoss[i], false);
    }
    table.write(out);
    if (result.cutOff > 0)
        out << "\n"
            << result.cutOff << " Kämpfe nach " << options.roundLimit
            << " Runden abgebrochen; die Runden im Mittel zählen nur die beendeten.\n";

    out << '\n' << histogramHeading(options) << '\n';
    const std::vector<double> shares = simulatedShares(result);
    // Plays the part of the rest for the simulated shares: fights that had not ended by the last
    // round simulated.
    const double cutOffShare =
        static_cast<double>(result.cutOff) / static_cast<double>(result.fights);
    // The exact shares lead, and so set bins and bars, only if the exact odds leave no chance of
    // an endless fight. Otherwise the simulated shares take the first column and the bars show
    // them.
    if (exact != nullptr && exact->noEnd == 0.0)
        writeRoundHistogram(out, options, exact->roundShares, exact->roundsRest, &shares,
                            cutOffShare);
    else
        writeRoundHistogram(out, options, shares, cutOffShare, nullptr, 0.0);
}

void writeWeaponComparison(std::ostream& out, const ForecastOptions& options,
                           const std::vector<ComparisonRow>& rows,
                           const std::vector<RefusedWeapon>& refused) {
    if (options.json) {
        Json lines = Json::array();
        // Rows keep the order in which they are passed; nothing is sorted here. The keys speak
        // from the compared fighter's side, not of fighter 1 and 2, and "modus" is null for a
        // weapon chosen without a mode.
        for (const ComparisonRow& row : rows)
            lines.push_back(
                {{"waffe", std::string(row.choice.weapon)},
                 {"modus", row.choice.mode ? Json(std::string(row.choice.modeCaption)) : Json()},
                 {"schaden", std::string(row.choice.damageCode)},
                 {"nurGegnerVerliert", fraction(row.opponentLoses)},
                 {"nurSelbstVerliert", fraction(row.selfLoses)},
                 {"beideVerlieren", fraction(row.bothLose)},
                 {"keinEnde", fraction(row.noEnd)},
                 {"rundenErwartet", fraction(row.expectedRounds)}});
        // "abgelehnt" is written even when empty, so scripts can rely on the key; the text report
        // drops the whole section instead.
        Json turnedDown = Json::array();
        for (const RefusedWeapon& weapon : refused)
            turnedDown.push_back({{"waffe", std::string(weapon.weapon)}, {"grund", weapon.reason}});
        writeJson(out, {{"kaempfer", options.comparedFighter},
                        {"zeilen", std::move(lines)},
                        {"abgelehnt", std::move(turnedDown)}});
        return;
    }
    // 3 - self names the opponent, 2 for 1 and 1 for 2, which relies on comparedFighter being one
    // of these two.
    const int self = options.comparedFighter;
    out << "Waffenvergleich für " << fighterName(self) << " gegen " << fighterName(3 - self)
        << " (faire Würfel)\n\n";
    TextTable fighters;
    addFighterRows(fighters, options);
    fighters.write(out);
    out << '\n';
    // Uses one decimal place throughout the table: a share of 0.5 is passed on as 50.0.
    const auto percent = [](double share) { return decimalText(100.0 * share, 1) + " %"; };
    TextTable table;
    table.addRow({std::string(kColumnWeapon), std::string(kColumnDamage),
                  std::string(kColumnOpponentLoses), std::string(kColumnSelfLoses),
                  std::string(kColumnBothLose), std::string(kColumnNoEnd),
                  std::string(kColumnRounds)});
    // The cells must stay in the order of the headings above. Infinite expected rounds, the mark
    // of a fight that cannot end, are spelled out as a word.
    for (const ComparisonRow& row : rows)
        table.addRow(
            {row.choice.label(), std::string(row.choice.damageCode), percent(row.opponentLoses),
             percent(row.selfLoses), percent(row.bothLose), percent(row.noEnd),
             std::isinf(row.expectedRounds) ? "unendlich" : decimalText(row.expectedRounds, 2)});
    table.write(out);
    if (refused.empty())
        return;
    out << '\n' << kRefusedHeading << '\n';
    TextTable turnedDown;
    for (const RefusedWeapon& weapon : refused)
        turnedDown.addRow({std::string(weapon.weapon), weapon.reason});
    turnedDown.write(out, true);
}

void writeFightLog(std::ostream& out, const ForecastOptions& options, const FightLog& log) {
    if (options.json) {
        // Serves both the rounds played now and those from the file. Only the latter carry
        // "tisch", the flag that tells table dice from others.
        const auto roundsJson = [](const std::vector<LoggedRound>& logged, bool withSource) {
            Json rounds = Json::array();
            for (const LoggedRound& round : logged) {
                // The doubled braces make an object with one key, since the JSON library reads an
                // inner pair that begins with a string as key and value.
                Json entry = {{"runde", round.after.roundCount}};
                // The report is built from the state after the round. Its numbers share their
                // index with kReportFields, which is what ties each number to its name.
                const RoundReport report(round.after);
                for (std::size_t i = 0; i < kReportFields.size(); ++i)
                    entry[std::string(kReportFields[i].name)] = report.number(i);
                if (withSource)
                    entry["tisch"] = round.table;
                rounds.push_back(std::move(entry));
            }
            return rounds;
        };
        // Holds the numbers of the losers, so it can be empty or name one fighter or both.
        Json lost = Json::array();
        if (log.lost1)
            lost.push_back(1);
        if (log.lost2)
            lost.push_back(2);
        Json json = {{"seed", options.seed},
                     {"runden", roundsJson(log.rounds, false)},
                     {"verloren", std::move(lost)},
                     {"rundenlimitErreicht", log.cutOff}};
        if (!options.fileRounds.empty()) {
            // loggedRound brings the file's rounds into the form of the log, so the same lambda
            // can write them.
            std::vector<LoggedRound> fileRounds;
            for (const PlayedRound& round : options.fileRounds)
                fileRounds.push_back(loggedRound(round));
            json["dateiRunden"] = roundsJson(fileRounds, true);
        }
        writeJson(out, json);
        return;
    }
    // What the file already holds, each round marked where its dice came from.
    if (!options.fileRounds.empty()) {
        out << "Gespielte Runden aus der Datei\n\n";
        for (const PlayedRound& round : options.fileRounds)
            writeRoundText(out, options, loggedRound(round));
    }
    out << "Kampfverlauf, Startwert des Zufallsgenerators " << options.seed << "\n\n";
    TextTable fighters;
    addFighterRows(fighters, options);
    fighters.write(out);
    out << '\n';
    for (const LoggedRound& round : log.rounds)
        writeRoundText(out, options, round);
    const auto rounds = static_cast<std::int64_t>(log.rounds.size());
    // A fight that was cut off has no loser to announce, so the report ends here.
    if (log.cutOff) {
        out << "Kein Ende nach " << rounds << " Runden (Rundenlimit).\n";
        return;
    }
    // roundCount runs on from a fight read in, while `rounds` counts just those played now. After
    // 5 earlier rounds, 3 new ones end in round 8, and since 8 differs from 3 the text names both.
    // An empty log gives 0 for both.
    const std::int32_t lastRound = log.rounds.empty() ? 0 : log.rounds.back().after.roundCount;
    if (lastRound != rounds)
        out << "Kampfende in Runde " << lastRound << ", nach " << rounds
            << (rounds == 1 ? " weiteren Runde" : " weiteren Runden") << ":\n";
    else
        out << "Kampfende nach " << rounds << (rounds == 1 ? " Runde" : " Runden") << ":\n";
    // Two separate tests, because both fighters can lose in the same round and then both lines
    // appear.
    if (log.lost1)
        out << "Kämpfer 1 hat verloren\n";
    if (log.lost2)
        out << "Kämpfer 2 hat verloren\n";
}

} // namespace kampf
