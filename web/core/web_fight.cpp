#include "web/core/web_fight.h"

#include "desk/desk_json.h"
#include "engine/round_dice.h"
#include "forecast/exact_odds.h"
#include "platform/exception_text.h"
#include "setup/attack_modes.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "shell/fight_file_texts.h"
#include "shell/fight_log_table.h"
#include "shell/forecast_text.h"
#include "shell/notices.h"

#include <new>
#include <stdexcept>

namespace kampf {
namespace {

using Json = nlohmann::json;

// A request that names something the page does not have.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int fighterOf(const Json& request) {
    const int fighter = request.at("fighter").get<int>();
    if (fighter != 1 && fighter != 2)
        throw BadRequest("fighter must be 1 or 2");
    return fighter;
}

int modeDialogOf(const Json& request) {
    const int modeDialog = request.at("modeDialog").get<int>();
    if (modeDialog < 0 || modeDialog > 8)
        throw BadRequest("modeDialog must be 0 to 8");
    return modeDialog;
}

std::optional<std::int32_t> optionalPosition(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    const auto index = value.get<std::int32_t>();
    return index < 0 ? std::nullopt : std::optional<std::int32_t>(index);
}

Question questionOf(const Json& request) {
    const std::string name = request.at("question").get<std::string>();
    if (name == "recovery")
        return Question::Recovery;
    if (name == "replaceKeptFighter")
        return Question::ReplaceKeptFighter;
    throw BadRequest("unknown question: " + name);
}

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

Json fighterToJson(const FighterState& fighter) {
    Json json = Json::object();
    for (const auto& [name, member] : kFighterFields)
        json[name] = fighter.*member;
    return json;
}

FighterState fighterFromJson(const Json& json) {
    FighterState fighter;
    for (const auto& [name, member] : kFighterFields)
        fighter.*member = json.at(name).get<std::int32_t>();
    return fighter;
}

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

} // namespace

Json WebFight::handle(const Json& request) {
    try {
        const std::string op = request.at("op").get<std::string>();
        if (op == "catalogue")
            return webCatalogue();
        if (op == "forecast")
            return webForecast(request.at("input"));
        if (op == "view")
            return answer({});
        if (op == "log")
            return log();
        if (op == "forecastInput")
            return forecastInput();
        if (op == "recoveryCopy")
            return {{"keep", desk_.recoveryCopy().keep},
                    {"text", writeFightFile(desk_.savedFight())},
                    {"fileName", desk_.view().fileName}};
        if (op == "setRoster")
            return setRoster(request);
        if (op == "rosterText")
            return {{"text", writeRoster(roster_)}};
        if (op == "comparisonFight")
            return comparisonFight(request);
        return event(request, op);
    } catch (const std::bad_alloc&) {
        return {{"error", "out of memory"}};
    } catch (const std::exception& e) {
        return {{"error", e.what()}};
    }
}

Json WebFight::event(const Json& request, const std::string& op) {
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
    if (op == "newDiceSequence")
        // A decimal text: JavaScript's numbers hold no 64-bit seed.
        return answer(desk_.newDiceSequence(std::stoull(request.at("seed").get<std::string>())));
    if (op == "takeBack")
        return answer(desk_.takeBack());
    if (op == "newFight")
        return answer(desk_.newFight());
    if (op == "requestOpen")
        return answer(desk_.requestOpen());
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
    if (op == "offerRecovery")
        return answer(desk_.offerRecovery(request.at("copyName").get<std::string>(),
                                          request.at("text").get<std::string>(),
                                          request.value("fileName", std::string())));
    if (op == "answer") {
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
    if (op == "insertFighter") {
        const KeptFighter* kept = roster_.find(request.at("name").get<std::string>());
        if (kept == nullptr)
            throw BadRequest("no such fighter in the roster");
        const KeptFighter fighter = *kept;
        return answer(desk_.insertFighter(fighterOf(request), fighter));
    }
    if (op == "chooseWeapon") {
        const Json& mode = request.value("mode", Json(nullptr));
        return answer(desk_.chooseWeapon(
            fighterOf(request), request.at("weapon").get<std::int32_t>(),
            mode.is_null() ? std::nullopt : std::optional<int>(mode.get<int>())));
    }
    return {{"error", "unknown op: " + op}};
}

Json WebFight::answer(const Effects& effects) {
    Json json = toJson(effects);
    // The page keeps the roster as the window's roster file, in the browser's storage.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (const auto* keep = std::get_if<KeepInRoster>(&effects[i])) {
            roster_.keep(keep->fighter);
            desk_.setRoster(roster_);
            json[i] = {{"kind", "writeRoster"}, {"text", writeRoster(roster_)}};
        }
    }
    return {{"view", toJson(desk_.view())}, {"effects", std::move(json)}};
}

Json WebFight::setRoster(const Json& request) {
    auto read = readRoster(request.at("text").get_ref<const std::string&>());
    if (const auto* error = std::get_if<RosterError>(&read))
        return {{"ok", false},
                {"effects", Json::array({{{"kind", "box"},
                                          {"caption", kErrorCaption},
                                          {"text", error->message},
                                          {"buttons", "okCancel"},
                                          {"icon", "none"}}})}};
    roster_ = std::get<Roster>(std::move(read));
    desk_.setRoster(roster_);
    Json names = Json::array();
    for (const KeptFighter& fighter : roster_.fighters())
        names.push_back(fighter.name);
    return {{"ok", true}, {"names", std::move(names)}};
}

Json WebFight::log() const {
    const std::vector<PlayedRound>& rounds = desk_.history().rounds();
    Json rows = Json::array();
    for (const PlayedRound& round : rounds)
        rows.push_back(logRow(round));
    return {{"headings", logHeadings()},
            {"rows", std::move(rows)},
            {"csv", logCsv(rounds)},
            {"tabSeparated", logTabSeparated(rounds)}};
}

Json WebFight::forecastInput() const {
    const ForecastInput input = desk_.forecastInput();
    Json fighters = Json::array();
    Json selected = Json::array();
    for (const FighterSetup& fighter : input.fight.fighters)
        fighters.push_back(
            {{"values", fighterToJson(fighter.values)}, {"damageText", fighter.damageText}});
    for (const auto& weapon : input.selectedWeapons)
        selected.push_back(weapon ? Json(*weapon) : Json(nullptr));
    return {{"fighters", std::move(fighters)},
            {"roundsPlayed", input.roundsPlayed},
            {"decided", input.decided},
            {"takenOver", input.takenOver},
            {"selectedWeapons", std::move(selected)}};
}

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
        if (json.contains("selectedWeapons"))
            input.selectedWeapons[i] = optionalPosition(json.at("selectedWeapons").at(i));
    }
    input.roundsPlayed = json.at("roundsPlayed").get<std::int32_t>();
    input.decided = json.at("decided").get<bool>();
    const std::string reason = noForecastReason(input);
    if (!reason.empty())
        return {{"message", reason}};
    try {
        return forecastTextToJson(forecastText(computeExactOdds(input.fight), input));
    } catch (const std::bad_alloc&) {
        return {{"message", kForecastOutOfMemory}};
    }
}

Json webCatalogue() {
    Json weapons = Json::array();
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
    };
}

} // namespace kampf
