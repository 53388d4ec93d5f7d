/*
 * Turns the desk's view, effects and panels into JSON and reads panels and question names back. A
 * list of effects becomes an array in the same order: std::visit picks the EffectToJson overload
 * for each one, and the object's "kind" tells the front end which fields to expect. Questions go
 * out and come back through one table of names, so both directions agree. Nothing here keeps
 * state, so the functions can be called in any order.
 */
#include "desk/desk_json.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace kampf {

namespace {

using Json = nlohmann::json;

// An empty optional becomes an explicit null, so the key stays in the object and optionalPosition
// can read it back as none. Position 0 stays 0, because the test asks whether there is a value,
// not whether it is nonzero.
template <typename T> Json optionalJson(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// A list position as a front end sends it: a number, or null (or a negative one) for none.
std::optional<std::int32_t> optionalPosition(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    // A string, array or object throws nlohmann's type_error here. Of the numbers, -1 becomes none
    // and 0 is the first position.
    const auto index = value.get<std::int32_t>();
    return index < 0 ? std::nullopt : std::optional<std::int32_t>(index);
}

std::string_view buttonsOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Notice:
        return "okCancel";
    case BoxKind::Error:
        return "ok";
    case BoxKind::Question:
        return "yesNo";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so the
    // compiler can warn when a new kind lacks its case.
    return "okCancel";
}

// The questions' names, both ways.
constexpr std::array<std::pair<Question, std::string_view>, 4> kQuestionNames{{
    {Question::Recovery, "recovery"},
    {Question::ReplaceKeptFighter, "replaceKeptFighter"},
    {Question::ForgetKeptFighter, "forgetKeptFighter"},
    {Question::ReplaceImportedFighter, "replaceImportedFighter"},
}};

// Question::None has no row and gives the empty text, so the box overload tests for it first. A
// new question needs a row in the table, or its box goes out nameless and questionFromName cannot
// match the answer.
std::string_view questionName(Question question) {
    for (const auto& [which, name] : kQuestionNames)
        if (which == question)
            return name;
    return "";
}

// std::visit does not compile when an alternative of Effect has no overload, so a new effect needs
// one here.
struct EffectToJson {
    Json operator()(const MessageBox& box) const {
        Json json{{"kind", "box"},
                  {"caption", box.caption},
                  {"text", box.text},
                  {"buttons", buttonsOf(box.kind)},
                  {"icon", box.kind == BoxKind::Error ? "error" : "none"}};
        if (box.question != Question::None)
            json["question"] = questionName(box.question);
        return json;
    }
    Json operator()(const ShowModeDialog& show) const {
        return {{"kind", "modeDialog"},
                {"fighter", show.fighter},
                {"modeDialog", show.modeDialog},
                {"form", show.form}};
    }
    Json operator()(const AskTableDice& ask) const {
        // Starting from an array makes an empty list come out as [] rather than null.
        Json dice = Json::array();
        for (const TableDie& die : ask.dice)
            dice.push_back({{"name", die.name}, {"sides", die.sides}});
        return {{"kind", "askTableDice"}, {"dice", std::move(dice)}};
    }
    Json operator()(const FocusTableDie& focus) const {
        return {{"kind", "focusTableDie"}, {"field", focus.field}};
    }
    Json operator()(const CloseTableDice&) const { return {{"kind", "closeTableDice"}}; }
    Json operator()(const AskFileName& ask) const {
        return {{"kind", "askFileName"},
                {"purpose", ask.purpose == FilePurpose::Open ? "open" : "save"},
                {"suggested", ask.suggested}};
    }
    Json operator()(const WriteFile& write) const {
        return {{"kind", "writeFile"}, {"name", write.name}, {"text", write.text}};
    }
    // The nested panel has the shape panelFromJson reads, so a front end can send it back
    // unchanged.
    Json operator()(const FillPanel& fill) const {
        return {{"kind", "fillPanel"}, {"fighter", fill.fighter}, {"panel", toJson(fill.panel)}};
    }
    Json operator()(const RecoveryCopy& copy) const {
        return {{"kind", "recoveryCopy"}, {"keep", copy.keep}};
    }
    Json operator()(const AskFighterName& ask) const {
        return {{"kind", "askFighterName"},
                {"fighter", ask.fighter},
                {"title", ask.title},
                {"initial", ask.initial}};
    }
    Json operator()(const WriteRoster& write) const {
        return {{"kind", "writeRoster"}, {"text", write.text}};
    }
    Json operator()(const AskNewName& ask) const {
        return {{"kind", "askNewName"},
                {"from", ask.from},
                {"title", ask.title},
                {"initial", ask.initial}};
    }
    Json operator()(const ExportRoster& write) const {
        return {{"kind", "exportRoster"}, {"name", write.name}, {"text", write.text}};
    }
    Json operator()(const RosterFileDamaged& damaged) const {
        return {{"kind", "rosterFileDamaged"}, {"reason", damaged.reason}};
    }
};

} // namespace

std::optional<Question> questionFromName(std::string_view name) {
    for (const auto& [which, known] : kQuestionNames)
        if (known == name)
            return which;
    return std::nullopt;
}

Json toJson(const PanelInput& panel) {
    return {{"numbers", panel.numberTexts},
            {"weapon", optionalJson(panel.weapon)},
            {"armourClass", optionalJson(panel.armourClass)},
            {"protection", optionalJson(panel.protection)},
            {"alternative", panel.alternative}};
}

// Only "numbers" must be there; the other keys fall back to none or false when missing. A text in
// place of a position still throws, and so does JSON that is no object.
PanelInput panelFromJson(const Json& json) {
    PanelInput panel;
    const Json& numbers = json.at("numbers");
    // Checked before the loop because numberTexts has a fixed size: with six texts the loop would
    // read past the end, and an eighth would be dropped silently.
    if (!numbers.is_array() || numbers.size() != panel.numberTexts.size())
        throw std::invalid_argument("a panel has seven number texts");
    for (std::size_t i = 0; i < panel.numberTexts.size(); ++i)
        panel.numberTexts[i] = numbers[i].get<std::string>();
    panel.weapon = optionalPosition(json.value("weapon", Json(nullptr)));
    panel.armourClass = optionalPosition(json.value("armourClass", Json(nullptr)));
    panel.protection = optionalPosition(json.value("protection", Json(nullptr)));
    panel.alternative = json.value("alternative", false);
    return panel;
}

Json toJson(const DeskView& view) {
    Json modeDialogs = Json::array();
    for (const ModeDialogView& dialog : view.modeDialogs)
        modeDialogs.push_back(
            {{"selected", optionalJson(dialog.selected)}, {"visible", dialog.visible}});
    // nlohmann::json keeps object keys sorted by name, so the order written here does not show in
    // the output.
    return {{"numbers", view.numbers},
            {"roundLine", view.roundLine},
            {"roundEnabled", view.roundEnabled},
            {"damageTexts", view.damageTexts},
            {"sentences", view.sentences},
            {"announcement", view.announcement},
            {"takeBackText", view.takeBackText},
            {"canTakeBack", view.canTakeBack},
            {"roundCount", view.roundCount},
            {"modeDialogs", std::move(modeDialogs)},
            {"takenOver", view.takenOver},
            {"unsaved", view.unsaved},
            {"fileName", view.fileName},
            {"fileLine", view.fileLine},
            {"namesLine", view.namesLine},
            {"tableDice", view.tableDice},
            {"askingTableDice", view.askingTableDice},
            {"roster", view.roster.rows()},
            {"rosterRevision", view.rosterRevision},
            {"fightRevision", view.fightRevision}};
}

Json toJson(const Effects& effects) {
    Json json = Json::array();
    for (const Effect& effect : effects)
        json.push_back(std::visit(EffectToJson{}, effect));
    return json;
}

} // namespace kampf
