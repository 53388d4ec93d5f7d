#include "web/core/web_fight.h"

#include "engine/attack_sentence.h"
#include "engine/round.h"
#include "engine/round_report.h"
#include "fightfile/fight_file.h"
#include "forecast/exact_odds.h"
#include "platform/exception_text.h"
#include "platform/number_conversion.h"
#include "setup/apply_fighter_values.h"
#include "setup/attack_modes.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "shell/fight_file_texts.h"
#include "shell/fight_log_table.h"
#include "shell/forecast_text.h"
#include "shell/notices.h"
#include "shell/round_announcement.h"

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

std::size_t slot(int fighterNumber) {
    return static_cast<std::size_t>(fighterNumber - 1);
}

// A list position as the page sends it: a number, or null (or a negative one) for none.
std::int32_t position(const Json& value) {
    return value.is_null() ? -1 : value.get<std::int32_t>();
}

std::optional<std::int32_t> optionalPosition(const Json& value) {
    const std::int32_t index = position(value);
    return index < 0 ? std::nullopt : std::optional<std::int32_t>(index);
}

Json optionalJson(const std::optional<std::int32_t>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// A box as both front ends show it: caption, text, and whether it has "Abbrechen" beside "OK".
Json box(std::string_view caption, std::string_view text, bool error = false) {
    return {{"kind", "box"},
            {"caption", caption},
            {"text", text},
            {"buttons", error ? "ok" : "okCancel"},
            {"icon", error ? "error" : "none"}};
}

// A panel as the page sends it: {"numbers": [7 texts], "weapon", "armourClass", "protection"
// (each a position or null), "alternative": bool}.
SavedPanel panelFromJson(const Json& json) {
    SavedPanel panel;
    const Json& numbers = json.at("numbers");
    if (!numbers.is_array() || numbers.size() != panel.numberTexts.size())
        throw BadRequest("a panel has seven number texts");
    for (std::size_t i = 0; i < panel.numberTexts.size(); ++i)
        panel.numberTexts[i] = numbers[i].get<std::string>();
    panel.weaponIndex = optionalPosition(json.value("weapon", Json(nullptr)));
    panel.armourClassIndex = optionalPosition(json.value("armourClass", Json(nullptr)));
    panel.protectionIndex = optionalPosition(json.value("protection", Json(nullptr)));
    panel.alternative = json.value("alternative", false);
    return panel;
}

Json panelToJson(const SavedPanel& panel) {
    return {{"numbers", panel.numberTexts},
            {"weapon", optionalJson(panel.weaponIndex)},
            {"armourClass", optionalJson(panel.armourClassIndex)},
            {"protection", optionalJson(panel.protectionIndex)},
            {"alternative", panel.alternative}};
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

WebFight::WebFight() : roundLine_(kRoundLineAtStart) {
    choices_.reserve(kAttackModeDialogs.size());
    for (const AttackModeDialogRow& row : kAttackModeDialogs)
        choices_.push_back(
            std::make_unique<AttackModeChoice>(row, static_cast<DamageTextSink&>(*this)));
}

WebFight::~WebFight() = default;

Json WebFight::handle(const Json& request) {
    try {
        const std::string op = request.at("op").get<std::string>();
        if (op == "catalogue")
            return webCatalogue();
        if (op == "view")
            return view();
        if (op == "apply")
            return apply(request);
        if (op == "selectMode")
            return selectMode(request, false);
        if (op == "confirmMode")
            return selectMode(request, true);
        if (op == "playRound")
            return playRound();
        if (op == "takeBack")
            return takeBack();
        if (op == "newFight")
            return newFight();
        if (op == "save")
            return save(request, false);
        if (op == "open")
            return open(request);
        if (op == "recoveryCopy")
            return save(request, true);
        if (op == "log")
            return log();
        if (op == "forecastInput")
            return forecastInput();
        if (op == "forecast")
            return webForecast(request.at("input"));
        return {{"error", "unknown op: " + op}};
    } catch (const std::bad_alloc&) {
        return {{"error", "out of memory"}};
    } catch (const std::exception& e) {
        return {{"error", e.what()}};
    }
}

void WebFight::setDamageText(int fighterNumber, std::string_view code) {
    damageTexts_[slot(fighterNumber)] = std::string(code);
}

AttackModeChoice& WebFight::choice(int fighterNumber, int modeDialog) {
    if (modeDialog < 0 || modeDialog > 8)
        throw BadRequest("modeDialog must be 0 to 8");
    return *choices_[static_cast<std::size_t>(
        attackModeDialog(fighterNumber, modeDialog).formNumber - 2)];
}

Json WebFight::view() const {
    std::array<std::int32_t, RoundReport::kNumberCount> numbers{};
    Json sentences = Json::array();
    std::string announcement;
    if (!history_.empty()) {
        const PlayedRound& last = history_.rounds().back();
        numbers = RoundReport(last.after).numbers();
        for (std::string& sentence : roundSentences(last.before, last.after))
            sentences.push_back(std::move(sentence));
        announcement = roundAnnouncement(last);
    }
    Json modeChoices = Json::array({Json::array(), Json::array()});
    for (const auto& choice : choices_) {
        const std::optional<int> mode = choice->selectedMode();
        modeChoices[slot(choice->row().fighterNumber)].push_back(mode ? Json(*mode)
                                                                      : Json(nullptr));
    }
    return {{"numbers", numbers},
            {"roundLine", roundLine_},
            {"roundButtonEnabled", roundButtonEnabled_},
            {"damageTexts", damageTexts_},
            {"sentences", std::move(sentences)},
            {"announcement", std::move(announcement)},
            {"canTakeBack", !history_.empty()},
            {"roundCount", session_.roundCount},
            {"modeChoices", std::move(modeChoices)},
            {"takenOver", takenOver_},
            {"unsaved", unsaved_}};
}

Json WebFight::apply(const Json& request) {
    const int fighterNumber = fighterOf(request);
    const SavedPanel panel = panelFromJson(request.at("panel"));
    PanelEntries entries;
    entries.numberTexts = panel.numberTexts;
    entries.weaponIndex = panel.weaponIndex.value_or(-1);
    entries.armourClassIndex = panel.armourClassIndex.value_or(-1);
    entries.protectionIndex = panel.protectionIndex.value_or(-1);

    FighterState& fighter = fighterNumber == 1 ? session_.fighter1 : session_.fighter2;
    bool& takenOver = takenOver_[slot(fighterNumber)];
    const FighterState before = fighter;
    Json effects = Json::array();
    unsaved_ = true;
    ApplyResult result;
    try {
        result = applyFighterValues(entries, fighter);
    } catch (const ConvertError& error) {
        // The fields before the faulty one are stored, as in the window; the standard
        // exception display shows the conversion error.
        takenOver = takenOver || !(fighter == before);
        effects.push_back(box(kProgramTitle, exceptionDisplayText(error.what()), true));
        Json answer = view();
        answer["effects"] = std::move(effects);
        return answer;
    }
    takenOver = true;
    switch (result.action) {
    case ApplyAction::None:
        break;
    case ApplyAction::WriteDamageCode:
        setDamageText(fighterNumber, result.damageCode);
        break;
    case ApplyAction::ShowModeDialog: {
        const AttackModeDialogRow& row = attackModeDialog(fighterNumber, result.modeDialog);
        choice(fighterNumber, result.modeDialog).show();
        effects.push_back({{"kind", "modeDialog"},
                           {"fighter", fighterNumber},
                           {"modeDialog", result.modeDialog},
                           {"form", row.formNumber}});
        break;
    }
    case ApplyAction::ShowMessage:
        effects.push_back(box(result.caption, result.message));
        break;
    }
    Json answer = view();
    answer["effects"] = std::move(effects);
    return answer;
}

Json WebFight::selectMode(const Json& request, bool confirm) {
    const int fighterNumber = fighterOf(request);
    AttackModeChoice& modeChoice = choice(fighterNumber, request.at("modeDialog").get<int>());
    if (request.contains("mode") && !request.at("mode").is_null())
        modeChoice.selectMode(request.at("mode").get<int>());
    if (confirm) {
        // "OK" writes the chosen mode's code, if one is chosen.
        if (modeChoice.selectedMode())
            unsaved_ = true;
        modeChoice.confirm();
    }
    return view();
}

Json WebFight::playRound() {
    if (!roundButtonEnabled_)
        throw BadRequest("the round button is disabled");
    if (history_.empty())
        roundLineBeforeFight_ = roundLine_;
    PlayedRound played{session_, dice_.state(), {}};
    resolveRound(session_, dice_, damageTexts_[0], damageTexts_[1]);
    played.after = session_;
    history_.record(played);
    unsaved_ = true;
    const RoundReport report(session_);
    roundLine_ = std::string(report.roundLine());
    Json effects = Json::array();
    if (report.fighter1Lost()) {
        roundButtonEnabled_ = false;
        effects.push_back(box(notices::kFightOverCaption, notices::kFighter1Lost));
    }
    if (report.fighter2Lost()) {
        roundButtonEnabled_ = false;
        effects.push_back(box(notices::kFightOverCaption, notices::kFighter2Lost));
    }
    Json answer = view();
    answer["effects"] = std::move(effects);
    return answer;
}

Json WebFight::takeBack() {
    if (!history_.empty()) {
        const PlayedRound newest = history_.takeBack();
        session_ = newest.before;
        dice_ = Dice(newest.diceBefore);
        roundLine_ = history_.empty()
                         ? roundLineBeforeFight_
                         : std::string(RoundReport(history_.rounds().back().after).roundLine());
        // The round was played, so the button was enabled before it.
        roundButtonEnabled_ = true;
        unsaved_ = true;
    }
    return view();
}

Json WebFight::newFight() {
    // The round line and the attack-mode choices stay, as in the window.
    session_.reset();
    history_.clear();
    takenOver_ = {};
    roundButtonEnabled_ = true;
    damageTexts_ = {"0", "0"};
    unsaved_ = true;
    return view();
}

Json WebFight::save(const Json& request, bool recovery) {
    SavedFight fight;
    const Json& panels = request.at("panels");
    for (std::size_t i = 0; i < 2; ++i) {
        fight.panels[i] = panelFromJson(panels.at(i));
        fight.panels[i].damageText = damageTexts_[i];
    }
    for (const auto& modeChoice : choices_) {
        const AttackModeDialogRow& row = modeChoice->row();
        const std::optional<int> mode = modeChoice->selectedMode();
        fight.panels[slot(row.fighterNumber)]
            .modeChoices[static_cast<std::size_t>(row.modeDialog)] =
            mode ? std::optional<std::int32_t>(*mode) : std::nullopt;
    }
    fight.session = session_;
    fight.diceState = dice_.state();
    fight.history = history_;
    fight.roundLineBeforeFight = history_.empty() ? roundLine_ : roundLineBeforeFight_;
    if (recovery)
        return {{"keep", unsaved_ && worthKeeping(fight)}, {"text", writeFightFile(fight)}};
    unsaved_ = false;
    return {{"text", writeFightFile(fight)}};
}

Json WebFight::open(const Json& request) {
    const std::string& text = request.at("text").get_ref<const std::string&>();
    const std::string fileName = request.value("fileName", std::string());
    const auto refuse = [&fileName](std::string_view reason) {
        return Json{
            {"ok", false},
            {"effects", Json::array({box(kErrorCaption, openErrorText(fileName, reason))})}};
    };
    if (static_cast<std::int64_t>(text.size()) > kMaxFightFileSize)
        return refuse(kFileTooLarge);
    auto result = readFightFile(text);
    if (const auto* error = std::get_if<FightFileError>(&result))
        return refuse(error->message);
    const SavedFight& fight = std::get<SavedFight>(result);

    for (const auto& modeChoice : choices_) {
        const AttackModeDialogRow& row = modeChoice->row();
        const std::optional<std::int32_t> mode =
            fight.panels[slot(row.fighterNumber)]
                .modeChoices[static_cast<std::size_t>(row.modeDialog)];
        modeChoice->restore(mode ? std::optional<int>(*mode) : std::nullopt);
    }
    for (std::size_t i = 0; i < 2; ++i)
        damageTexts_[i] = fight.panels[i].damageText;
    session_ = fight.session;
    dice_ = Dice(fight.diceState);
    history_ = fight.history;
    // The file does not say which panels were taken over; the forecast then goes by whether a
    // fighter has values at all.
    takenOver_ = {};
    roundLineBeforeFight_ = fight.roundLineBeforeFight;
    bool lost = false;
    if (history_.empty()) {
        roundLine_ = roundLineBeforeFight_;
    } else {
        const RoundReport report(history_.rounds().back().after);
        roundLine_ = std::string(report.roundLine());
        lost = report.fighter1Lost() || report.fighter2Lost();
    }
    roundButtonEnabled_ = !lost;
    // A recovered fight is still unsaved: its copy stays until it is saved.
    unsaved_ = request.value("recovery", false);
    Json answer = view();
    answer["ok"] = true;
    answer["panels"] = {panelToJson(fight.panels[0]), panelToJson(fight.panels[1])};
    answer["effects"] = Json::array();
    return answer;
}

Json WebFight::log() const {
    const std::vector<PlayedRound>& rounds = history_.rounds();
    Json rows = Json::array();
    for (const PlayedRound& round : rounds)
        rows.push_back(logRow(round));
    return {{"headings", logHeadings()},
            {"rows", std::move(rows)},
            {"csv", logCsv(rounds)},
            {"tabSeparated", logTabSeparated(rounds)}};
}

Json WebFight::forecastInput() const {
    bool decided = false;
    if (!history_.empty()) {
        const RoundReport last(history_.rounds().back().after);
        decided = last.fighter1Lost() || last.fighter2Lost();
    }
    return {{"fighters",
             {{{"values", fighterToJson(session_.fighter1)}, {"damageText", damageTexts_[0]}},
              {{"values", fighterToJson(session_.fighter2)}, {"damageText", damageTexts_[1]}}}},
            {"roundsPlayed", session_.roundCount},
            {"decided", decided},
            {"takenOver", takenOver_}};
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
