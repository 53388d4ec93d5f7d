/*
 * Answers the page's requests, JSON objects whose "op" says what is wanted, by reading their
 * members, calling the desk and turning the result into JSON. WebFight::handle answers the queries
 * itself and hands other ops to event, whose desk calls yield effects that go out with the desk's
 * view. Forecast and comparison run in two halves: forecastInput and comparisonFight write the
 * fight as JSON, and webForecast and webComparison compute from that JSON without touching the
 * desk, so a worker can run them. Between requests desk_ holds the fight, logShown_ the log last
 * sent and tableFrames_ the number of the last table frame.
 */
#include "web/core/web_fight.h"

#include "desk/desk_json.h"
#include "engine/round_dice.h"
#include "forecast/exact_odds.h"
#include "forecast/weapon_comparison.h"
#include "platform/exception_text.h"
#include "setup/attack_modes.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "shell/comparison_rows.h"
#include "shell/dialog_texts.h"
#include "shell/fight_file_texts.h"
#include "shell/fight_log_table.h"
#include "shell/forecast_text.h"
#include "shell/notices.h"
#include "table/table_view.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

namespace kampf {
namespace {

using Json = nlohmann::json;

// A request that names something the page does not have.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fighters are counted from 1 in requests, so 0 is refused, not taken for the first one. A missing
// member or a text in its place makes the JSON library throw, and handle turns that into an error
// answer just as it does a BadRequest.
int fighterOf(const Json& request) {
    const int fighter = request.at("fighter").get<int>();
    if (fighter != 1 && fighter != 2)
        throw BadRequest("fighter must be 1 or 2");
    return fighter;
}

// Checked here so that the desk is called with 0 to 8 alone: 9 or -1 ends the request before
// anything changes. The mode within the dialog gets no such check here; it is passed on as it
// came.
int modeDialogOf(const Json& request) {
    const int modeDialog = request.at("modeDialog").get<int>();
    if (modeDialog < 0 || modeDialog > 8)
        throw BadRequest("modeDialog must be 0 to 8");
    return modeDialog;
}

// Null and a negative number both mean that nothing is selected: null and -1 give no position,
// while 0 is a real one, the first.
std::optional<std::int32_t> optionalPosition(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    const auto index = value.get<std::int32_t>();
    return index < 0 ? std::nullopt : std::optional<std::int32_t>(index);
}

// The name travels as text and is looked up, so an unknown one ends the request with an error that
// quotes it, before the desk hears of an answer.
Question questionOf(const Json& request) {
    const std::string name = request.at("question").get<std::string>();
    if (const std::optional<Question> question = questionFromName(name))
        return *question;
    throw BadRequest("unknown question: " + name);
}

// The one list of names for both directions: fighterToJson writes by it and fighterFromJson reads
// by it, so the two cannot drift apart. A value that the forecast or the comparison needs must
// have a row here, or it never reaches webForecast and webComparison. The 13 must match the number
// of rows: a larger one would leave pairs of null pointers at the end, which the loops would then
// follow.
constexpr std::array<std::pair<const char*, std::int32_t FighterState::*>, 13> kFighterFields{{
    {"lp", &FighterState::lp},
    {"ap", &FighterState::ap},
    {"attackValue", &FighterState::attackValue},
    {"defenceValue", &FighterState::defenceValue},
    {"attackTotal", &FighterState::attackTotal},
    {"defenceTotal", &FighterState::defenceTotal},
    {"strength", &FighterState::strength},
    {"dexterity", &FighterState::dexterity},
    {"agility", &FighterState::agility},
    {"armour", &FighterState::armour},
    {"damage", &FighterState::damage},
    {"attackRoll", &FighterState::attackRoll},
    {"defenceRoll", &FighterState::defenceRoll},
}};

// Writes just the members listed in kFighterFields; the damage text is no part of them, so the
// callers put it beside these values.
Json fighterToJson(const FighterState& fighter) {
    Json json = Json::object();
    for (const auto& [name, member] : kFighterFields)
        json[name] = fighter.*member;
    return json;
}

// Each listed member must be there: at() throws for a missing one, so a fight is not computed with
// a value nobody sent.
FighterState fighterFromJson(const Json& json) {
    FighterState fighter;
    for (const auto& [name, member] : kFighterFields)
        fighter.*member = json.at(name).get<std::int32_t>();
    return fighter;
}

// The caption is empty when there are no bars, so a forecast without a chart brings no heading for
// one. forecastTextFromJson does not read the caption back, since it follows from the bars.
Json forecastTextToJson(const ForecastText& text) {
    Json bars = Json::array();
    for (const ForecastBar& bar : text.bars)
        bars.push_back({{"label", bar.label}, {"share", bar.share}});
    return {{"lines", text.lines},
            {"notes", text.notes},
            {"chartCaption", text.bars.empty() ? std::string_view() : kForecastChartCaption},
            {"bars", std::move(bars)},
            {"chartDescription", text.chartDescription}};
}

// The forecast as the worker answered it (`webForecast`), back in the shape it came from. Read
// text by text: the module then needs no reader of its own for arrays of texts.
ForecastText forecastTextFromJson(const Json& json) {
    ForecastText text;
    // The number of lines is set by ForecastText, not by the answer: a missing line throws, and
    // one too many is ignored. Notes and bars, by contrast, may be of any number, none included.
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        text.lines[i] = json.at("lines").at(i).get<std::string>();
    for (const Json& note : json.at("notes"))
        text.notes.push_back(note.get<std::string>());
    for (const Json& bar : json.at("bars"))
        text.bars.push_back({bar.at("label").get<std::string>(), bar.at("share").get<double>()});
    text.chartDescription = json.at("chartDescription").get<std::string>();
    return text;
}

} // namespace

// Compares the op with the queries in turn and leaves the rest to event. Exceptions become
// {"error": …}, so a faulty request does not end the module. bad_alloc is caught first because it
// is a std::exception too and would otherwise land in the general branch. Should memory run out
// again while the error is being built, the exception leaves this method, and kampf_call answers
// with its fixed text.
Json WebFight::handle(const Json& request) {
    try {
        const std::string op = request.at("op").get<std::string>();
        if (op == "catalogue")
            return webCatalogue();
        if (op == "forecast")
            return webForecast(request.at("input"));
        // Changes nothing on the desk: the empty effects make this the plain view, in the same
        // shape an event's answer has.
        if (op == "view")
            return answer({});
        if (op == "log")
            return log();
        if (op == "logRows")
            return logRows(request.value("fresh", false));
        if (op == "forecastInput")
            return forecastInput();
        if (op == "recoveryCopy") {
            // A long fight's text is megabytes: it is written only for a copy that is kept.
            const bool keep = desk_.recoveryCopy().keep;
            // The text is empty when keep is false, which does not mean an empty fight: the caller
            // has to look at keep first.
            return {{"keep", keep},
                    {"text", keep ? writeFightFile(desk_.savedFight()) : std::string()},
                    {"fileName", desk_.view().fileName}};
        }
        if (op == "comparisonFight")
            return comparisonFight(request);
        if (op == "comparison")
            return webComparison(request);
        if (op == "tableFrame")
            return tableFrame(request);
        if (op == "fightFileName")
            return {{"name", proposedFightFileName(desk_.fighterNames(),
                                                   request.at("date").get<std::string>())}};
        return event(request, op);
    } catch (const std::bad_alloc&) {
        return {{"error", "out of memory"}};
    } catch (const std::exception& e) {
        return {{"error", e.what()}};
    }
}

Json WebFight::event(const Json& request, const std::string& op) {
    // A takeOver may bring the panel's fields along. They are entered first, because the desk
    // takes over what it holds; without "panel" it takes over the fields from earlier editPanel
    // requests. For editPanel itself the panel is required.
    if (op == "editPanel" || (op == "takeOver" && request.contains("panel")))
        desk_.editPanel(fighterOf(request), panelFromJson(request.at("panel")));
    if (op == "editPanel")
        return answer({});
    if (op == "takeOver")
        return answer(desk_.takeOver(fighterOf(request)));
    if (op == "selectMode")
        return answer(desk_.selectMode(fighterOf(request), modeDialogOf(request),
                                       request.at("mode").get<int>()));
    if (op == "confirmMode") {
        // Both numbers are read and checked before the mode is selected, so a bad dialog number
        // leaves the selection as it was. A mode sent along is selected first and then confirmed;
        // without one, or with null, the confirmation applies to what the desk already has. The
        // answer carries the effects of the confirmation alone.
        const int fighter = fighterOf(request);
        const int modeDialog = modeDialogOf(request);
        if (request.contains("mode") && !request.at("mode").is_null())
            desk_.selectMode(fighter, modeDialog, request.at("mode").get<int>());
        return answer(desk_.confirmMode(fighter, modeDialog));
    }
    if (op == "dismissMode")
        return answer(desk_.dismissMode(fighterOf(request), modeDialogOf(request)));
    if (op == "playRound")
        return answer(desk_.playRound());
    if (op == "playTableRound")
        return answer(desk_.playTableRound(request.at("faces").get<std::vector<std::string>>()));
    if (op == "cancelTableRound")
        return answer(desk_.cancelTableRound());
    if (op == "setTableDice") {
        desk_.setTableDice(request.at("on").get<bool>());
        return answer({});
    }
    // A JavaScript number is exact for whole numbers up to 2^53, so 9007199254740993 would arrive
    // as 9007199254740992 and give another sequence. stoull throws when the text does not begin
    // with a number or the number is beyond 64 bits; handle answers that with an error.
    if (op == "newDiceSequence")
        // A decimal text: JavaScript's numbers hold no 64-bit seed.
        return answer(desk_.newDiceSequence(std::stoull(request.at("seed").get<std::string>())));
    if (op == "takeBack")
        return answer(desk_.takeBack());
    if (op == "newFight")
        return answer(desk_.newFight());
    if (op == "requestOpen")
        return answer(desk_.requestOpen());
    // The text is passed by reference into the request, which outlives the call, so a large file
    // is not copied here. It may hold bytes that are no UTF-8, since answerTo puts the file's
    // bytes into the request as they are.
    if (op == "openFile")
        return answer(desk_.openFile(request.at("name").get<std::string>(),
                                     request.at("text").get_ref<const std::string&>()));
    if (op == "openFailed")
        return answer(desk_.openFailed(request.at("name").get<std::string>(),
                                       request.at("reason").get<std::string>()));
    if (op == "requestSave")
        return answer(desk_.requestSave());
    if (op == "requestSaveAs")
        return answer(desk_.requestSaveAs());
    if (op == "saveFileChosen")
        return answer(desk_.saveFileChosen(request.at("name").get<std::string>()));
    if (op == "fileWritten")
        return answer(desk_.fileWritten(request.at("name").get<std::string>()));
    if (op == "fileWriteFailed")
        return answer(desk_.fileWriteFailed(request.at("name").get<std::string>(),
                                            request.at("reason").get<std::string>()));
    // The name of the copy and the name of the fight's file are two things: the second may be
    // missing from the request and is then empty.
    if (op == "offerRecovery")
        return answer(desk_.offerRecovery(request.at("copyName").get<std::string>(),
                                          request.at("text").get<std::string>(),
                                          request.value("fileName", std::string())));
    if (op == "answer") {
        // Three answers are possible: true, false, and null for a question left without either,
        // which reaches the desk as no value. The member itself must be present, so a forgotten
        // "yes" is an error and not taken for null.
        const Json& yes = request.at("yes");
        return answer(
            desk_.answer(questionOf(request),
                         yes.is_null() ? std::nullopt : std::optional<bool>(yes.get<bool>())));
    }
    if (op == "requestKeepFighter")
        return answer(desk_.requestKeepFighter(fighterOf(request)));
    if (op == "keepFighterNamed")
        return answer(
            desk_.keepFighterNamed(fighterOf(request), request.at("name").get<std::string>()));
    if (op == "insertFighter")
        return answer(
            desk_.insertFighter(fighterOf(request), request.at("name").get<std::string>()));
    if (op == "rosterFileRead") {
        // Null is passed on as no text at all, which differs from an empty text. The view points
        // into the request and ends with it, so whatever is to last beyond this call has to be
        // copied.
        const Json& text = request.at("text");
        return answer(desk_.rosterFileRead(
            text.is_null() ? std::nullopt
                           : std::optional<std::string_view>(text.get_ref<const std::string&>())));
    }
    if (op == "requestRenameFighter")
        return answer(desk_.requestRename(request.at("name").get<std::string>()));
    if (op == "renameKeptFighter")
        return answer(desk_.renameKeptFighter(request.at("from").get<std::string>(),
                                              request.at("to").get<std::string>()));
    if (op == "requestForgetFighter")
        return answer(desk_.requestForget(request.at("name").get<std::string>()));
    if (op == "importRoster")
        return answer(desk_.importRoster(request.at("name").get<std::string>(),
                                         request.at("text").get_ref<const std::string&>()));
    if (op == "exportRosterChosen")
        return answer(desk_.exportRosterChosen(request.at("name").get<std::string>()));
    if (op == "chooseWeapon") {
        // A missing mode and a null one are the same: no mode. value() returns a new object, not a
        // reference into the request; binding it to a const reference keeps it alive to the end of
        // the block.
        const Json& mode = request.value("mode", Json(nullptr));
        return answer(desk_.chooseWeapon(
            fighterOf(request), request.at("weapon").get<std::int32_t>(),
            mode.is_null() ? std::nullopt : std::optional<int>(mode.get<int>())));
    }
    // Reached when no op matched, here or in handle. It is returned, not thrown, yet has the same
    // shape as the errors handle builds.
    return {{"error", "unknown op: " + op}};
}

// The argument is evaluated before the body runs, so in answer(desk_.playRound()) the round is
// played first and the view shows the fight after it. Events must therefore be called in the
// argument or before it.
Json WebFight::answer(const Effects& effects) {
    return {{"view", toJson(desk_.view())}, {"effects", toJson(effects)}};
}

// The whole log in three forms, all from the same history. It leaves logShown_ alone, so asking
// for it does not disturb the row-by-row updates of logRows.
Json WebFight::log() const {
    const FightHistory& rounds = desk_.history();
    Json rows = Json::array();
    for (const PlayedRound& round : rounds)
        rows.push_back(logRow(round));
    return {{"headings", logHeadings()},
            {"rows", std::move(rows)},
            {"csv", logCsv(rounds)},
            {"tabSeparated", logTabSeparated(rounds)}};
}

// The rows of an open log that changed since it was last filled: the rows it keeps, and the
// rows that follow them. A log filled afresh keeps none and gets its headings too.
Json WebFight::logRows(bool fresh) {
    const FightHistory& rounds = desk_.history();
    // With nothing remembered there is nothing to share, so keep comes out as 0 and the whole log
    // is sent.
    if (fresh)
        logShown_.clear();
    // The rows up to keep stand, and the page replaces what follows. If 4 rounds are shared and
    // the history now holds 6, keep is 4 and rows 5 and 6 are sent; if the history has shrunk to
    // those 4, keep is 4 and no rows are sent, so the page just drops its surplus.
    const std::size_t keep = logShown_.sharedRounds(rounds);
    Json rows = Json::array();
    for (FightHistory::Iterator it(&rounds, keep); it != rounds.end(); ++it)
        rows.push_back(logRow(*it));
    // Remembered as what the page now shows, and the next call counts from it. The page must
    // therefore apply each answer; after losing one it has to ask with "fresh".
    logShown_ = rounds;
    Json answer = {{"keep", keep}, {"rows", std::move(rows)}};
    if (fresh)
        answer["headings"] = logHeadings();
    return answer;
}

// The viewer's frame: the fight as it stands, filtered by the options the page's menu sets.
// The forecast is the worker's answer for this fight, or null while it is being computed.
Json WebFight::tableFrame(const Json& request) {
    const Json& options = request.at("options");
    const table::TableOptions shown{options.at("opponentValues").get<bool>(),
                                    options.at("forecast").get<bool>()};
    table::TableFrameInput input = table::frameInput(desk_);
    if (shown.showForecast) {
        const Json& forecast = request.at("forecast");
        // The desk is asked first: when the fight as it stands has no forecast, the reason is
        // shown even if the request still carries a computed one. Next come the worker's lines,
        // then its message. A null forecast contains neither member and so falls through to the
        // text that it is being computed.
        const std::string reason = noForecastReason(desk_.forecastInput());
        if (!reason.empty())
            input.forecastMessage = reason;
        else if (forecast.contains("lines"))
            input.forecast = forecastTextFromJson(forecast);
        else if (forecast.contains("message")) // out of memory
            input.forecastMessage = forecast.at("message").get<std::string>();
        else
            input.forecastMessage = kForecastComputing;
    }
    // The counter goes up with each frame built, so no two frames of this WebFight share a number
    // until it wraps. A request that throws earlier uses up none.
    return {{"frame", table::tableFrame(input, shown, 0, std::nullopt, ++tableFrames_)}};
}

// Writes what webForecast reads, member for member: a name changed here must change there too.
Json WebFight::forecastInput() const {
    const ForecastInput input = desk_.forecastInput();
    Json fighters = Json::array();
    Json selected = Json::array();
    for (const FighterSetup& fighter : input.fight.fighters)
        fighters.push_back(
            {{"values", fighterToJson(fighter.values)}, {"damageText", fighter.damageText}});
    // Null keeps a fighter's place in the array: with a weapon at position 4 for fighter 2 alone,
    // it is [null, 4]. Left out, the 4 would move to fighter 1. optionalPosition reads it back.
    for (const auto& weapon : input.selectedWeapons)
        selected.push_back(weapon ? Json(*weapon) : Json(nullptr));
    return {{"fighters", std::move(fighters)},
            {"roundsPlayed", input.roundsPlayed},
            {"decided", input.decided},
            {"takenOver", input.takenOver},
            {"selectedWeapons", std::move(selected)}};
}

// Gives either a reason why there is nothing to compare or the two fighters. Both forms are what
// webComparison expects as its "fight", so the page can pass the answer on unread.
Json WebFight::comparisonFight(const Json& request) const {
    const auto fight = desk_.comparisonFight(fighterOf(request), request.value("fromNow", false));
    if (const auto* reason = std::get_if<std::string>(&fight))
        return {{"reason", *reason}};
    Json fighters = Json::array();
    for (const FighterSetup& fighter : std::get<FightSetup>(fight).fighters)
        fighters.push_back(
            {{"values", fighterToJson(fighter.values)}, {"damageText", fighter.damageText}});
    return {{"fighters", std::move(fighters)}};
}

Json webForecast(const Json& json) {
    ForecastInput input;
    for (std::size_t i = 0; i < 2; ++i) {
        const Json& fighter = json.at("fighters").at(i);
        input.fight.fighters[i].values = fighterFromJson(fighter.at("values"));
        input.fight.fighters[i].damageText = fighter.at("damageText").get<std::string>();
        input.takenOver[i] = json.at("takenOver").at(i).get<bool>();
        // The one member that may be missing; both fighters then count as having no weapon
        // selected. All the others are required and throw.
        if (json.contains("selectedWeapons"))
            input.selectedWeapons[i] = optionalPosition(json.at("selectedWeapons").at(i));
    }
    input.roundsPlayed = json.at("roundsPlayed").get<std::int32_t>();
    input.decided = json.at("decided").get<bool>();
    // Asked before the computation, so a fight without a forecast costs no work and is answered
    // with the reason in place of the lines.
    const std::string reason = noForecastReason(input);
    if (!reason.empty())
        return {{"message", reason}};
    // Caught here and not left to handle, because a "message" is something tableFrame can show in
    // place of the forecast, whereas an "error" would stand for a failed request. The block also
    // covers composing the text and its JSON.
    try {
        return forecastTextToJson(forecastText(computeExactOdds(input.fight), input));
    } catch (const std::bad_alloc&) {
        return {{"message", kForecastOutOfMemory}};
    }
}

Json webComparison(const Json& request) {
    const int self = request.at("fighter").get<int>();
    if (self != 1 && self != 2)
        throw BadRequest("fighter must be 1 or 2");
    const Json& asked = request.at("fight");
    std::variant<FightSetup, std::string> fight;
    // A reason from comparisonFight is not answered at once but goes through composeComparison
    // like a fight, so both cases leave by the same path and the answer has "refused" and "rows"
    // either way.
    if (asked.contains("reason")) {
        fight = asked.at("reason").get<std::string>();
    } else {
        FightSetup setup;
        for (std::size_t i = 0; i < 2; ++i) {
            setup.fighters[i].values = fighterFromJson(asked.at("fighters").at(i).at("values"));
            setup.fighters[i].damageText =
                asked.at("fighters").at(i).at("damageText").get<std::string>();
        }
        fight = std::move(setup);
    }
    const ComparisonRows composed = composeComparison(fight, self);
    Json refused = Json::array();
    // Becomes an array of two, weapon and then reason, in the order of the "refusedHeadings" of
    // webCatalogue.
    for (const ComparisonRefusal& weapon : composed.refused)
        refused.push_back({weapon.weapon, weapon.reason});
    Json rows = Json::array();
    for (const ComparisonRowView& row : composed.rows) {
        Json cells = Json::array();
        // Takes the text columns, from the weapon up to the one before the bar. The bar's text
        // goes out on its own, beside the share and the description that belong to it.
        for (int column = kComparisonWeapon; column < kComparisonBar; ++column)
            cells.push_back(row.cells[static_cast<std::size_t>(column)].text);
        // "weapon" and "mode" have the names that the op chooseWeapon reads, and a null mode means
        // no mode there too.
        rows.push_back({{"cells", std::move(cells)},
                        {"share", row.share},
                        {"bar", row.cells[kComparisonBar].text},
                        {"barDescription", row.barDescription},
                        {"weapon", row.weaponIndex},
                        {"mode", row.mode ? Json(*row.mode) : Json(nullptr)}});
    }
    Json answer{{"refused", std::move(refused)}, {"rows", std::move(rows)}};
    // Present only when there is something to say, so the page can test for the member itself.
    if (!composed.reason.empty())
        answer["reason"] = composed.reason;
    return answer;
}

// Collects the texts and lists the page is built from. Nothing here depends on the fight, so the
// answer does not change as the fight goes on.
Json webCatalogue() {
    Json weapons = Json::array();
    // The captions keep the catalogue's order, so a caption's place in the array is its place in
    // the catalogue, counted from 0.
    for (const WeaponEntry& weapon : WeaponCatalog::entries())
        weapons.push_back(weapon.caption);
    Json fields = Json::array();
    for (const PanelField& field : kPanelFields)
        fields.push_back({{"caption", field.caption}, {"initialText", field.initialText}});
    Json dialogs = Json::array();
    for (const AttackModeDialogRow& row : kAttackModeDialogs) {
        Json modes = Json::array();
        for (const AttackMode& mode : row.modes)
            modes.push_back(mode.caption);
        // The dialog's keyboard order: "ok" or a mode's position.
        Json tabOrder = Json::array();
        // Positions go out as texts, so the array holds one type: Button1 followed by the stop of
        // value 2 gives ["ok", "2"].
        for (const TabStop stop : row.tabOrder)
            tabOrder.push_back(stop == TabStop::Button1 ? "ok"
                                                        : std::to_string(static_cast<int>(stop)));
        dialogs.push_back({{"form", row.formNumber},
                           {"fighter", row.fighterNumber},
                           {"modeDialog", row.modeDialog},
                           {"title", row.weaponName},
                           {"prompt", kAttackModePrompt},
                           {"okCaption", kAttackModeOkCaption},
                           {"modes", std::move(modes)},
                           {"tabOrder", std::move(tabOrder)}});
    }
    // The JSON library makes a braced list an object when all its elements are pairs that begin
    // with a text, and an array otherwise. So {"title", …} pairs form objects, while the two texts
    // of "refusedHeadings" stay an array. A list made up of two-text lists would turn into an
    // object; such a value needs Json::array.
    return {
        {"weapons", std::move(weapons)},
        {"armourClasses", kArmourClasses},
        {"protections", kProtections},
        {"armourClassPrompt", kArmourClassPrompt},
        {"protectionPrompt", kProtectionPrompt},
        {"fields", std::move(fields)},
        {"weaponCaption", kWeaponListCaption},
        {"damageCaption", kDamageCaption},
        {"alternativeCaption", kAlternativeCaption},
        {"takeOverCaption", kTakeOverCaption},
        {"initialDamageText", "0"},
        {"modeDialogs", std::move(dialogs)},
        {"roundLineAtStart", kRoundLineAtStart},
        {"notices",
         {{"fightOverCaption", notices::kFightOverCaption},
          {"knownLimitsCaption", notices::kKnownLimitsCaption},
          {"knownLimits", notices::kKnownLimits},
          {"copyrightCaption", notices::kCopyrightCaption},
          {"copyright", notices::kCopyright},
          {"recoveryCaption", notices::kRecoveryCaption},
          {"recoveryQuestion", notices::kRecoveryQuestion},
          {"errorCaption", kErrorCaption}}},
        {"forecast",
         {{"title", kForecastTitle},
          {"chartCaption", kForecastChartCaption},
          {"computing", kForecastComputing}}},
        {"logHeadings", logHeadings()},
        {"fightFileSuffix", kFightFileSuffix},
        {"fileLinePrefix", kFileLinePrefix},
        {"tableDice", {{"title", kTableDiceTitle}, {"hint", kTableDiceHint}}},
        {"roster",
         {{"caption", kRosterCaption},
          {"namePrompt", kFighterNamePrompt},
          {"empty", kNoKeptFighters},
          {"tableName", kRosterTableName},
          {"headings", kRosterHeadings},
          {"exportName", kRosterExportName}}},
        {"comparison",
         {{"title", kComparisonTitle},
          {"fromNow", kComparisonFromNow},
          {"fromNowHint", kComparisonFromNowHint},
          {"take", kComparisonTake},
          {"takeHint", kComparisonTakeHint},
          {"headings",
           {kColumnWeapon, kColumnDamage, kColumnOpponentLoses, kColumnSelfLoses, kColumnBothLose,
            kColumnRounds, kComparisonBarColumn}},
          {"refusedHeading", kRefusedHeading},
          {"refusedHeadings", {kColumnWeapon, kComparisonReasonColumn}}}},
        {"logCopied", kLogCopied},
        {"logNotCopied", kLogNotCopied},
    };
}

} // namespace kampf
