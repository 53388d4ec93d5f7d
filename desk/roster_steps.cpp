// The roster's steps: keep, insert, rename, forget, import and export, and the roster file's
// bytes coming and going. One rule each, for every front end.
#include "desk/desk.h"
#include "roster/names.h"
#include "setup/weapon_catalog.h"
#include "shell/dialog_texts.h"
#include "shell/fight_file_texts.h"
#include "shell/notices.h"
#include "shell/roster_texts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kampf {
namespace {

// The kind is Notice under the error caption, so as JSON the box has the buttons "okCancel" and
// the icon "none".
MessageBox errorBox(std::string text) {
    return {BoxKind::Notice, std::string(kErrorCaption), std::move(text), Question::None, {}};
}

// The box says only which question it asks. The caller must first store what the answer will act
// on (pendingKeep_, forgetting_ or importing_), because answerRoster looks for it there.
MessageBox rosterQuestion(Question which, std::string text) {
    return {BoxKind::Question, std::string(kRosterCaption), std::move(text), which, {}};
}

// Filled by position, so the order must follow PanelInput's fields. The attack mode is not among
// them; insertFighter hands it to applyPanel.
PanelInput panelOf(const KeptFighter& kept) {
    return {kept.numberTexts, kept.weaponIndex, kept.armourClassIndex, kept.protectionIndex,
            kept.alternative};
}

// Sorts pointers instead of whole fighters; they are used only within this call, while the roster
// stays unchanged. std::sort is not stable, so names that compareGerman ranks equal may come in
// either order.
std::vector<RosterRow> rowsInGermanOrder(const Roster& roster) {
    std::vector<const KeptFighter*> fighters;
    fighters.reserve(roster.size());
    for (const KeptFighter& fighter : roster.fighters())
        fighters.push_back(&fighter);
    std::sort(fighters.begin(), fighters.end(), [](const KeptFighter* a, const KeptFighter* b) {
        return compareGerman(a->name, b->name) < 0;
    });
    std::vector<RosterRow> rows;
    rows.reserve(fighters.size());
    for (const KeptFighter* fighter : fighters)
        rows.push_back(rosterRow(*fighter));
    return rows;
}

// The file's ending after the last folder separator, empty for none.
bool hasEnding(std::string_view name) {
    // Cuts off the folders first, so the dot in "my.fights/roster" does not count.
    const std::size_t slash = name.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    // Something must follow the dot: in "roster.txt" the dot is at 6 and 7 < 10 holds, while in
    // "roster." 7 < 7 fails.
    return dot != std::string_view::npos && dot + 1 < file.size();
}

} // namespace

// The rows are const and shared, so a copy of a RosterRows made earlier keeps its list when the
// desk assigns a new one.
RosterRows::RosterRows(std::vector<RosterRow> rows)
    : rows_(std::make_shared<const std::vector<RosterRow>>(std::move(rows))) {}

const std::vector<RosterRow>& RosterRows::rows() const {
    static const std::vector<RosterRow> none;
    return rows_ ? *rows_ : none;
}

// No bytes at all mean an empty roster. Damaged bytes return before roster_ is touched, so the
// fighters in memory stay. Unchanged content leaves the revision alone.
Effects Desk::rosterFileRead(std::optional<std::string_view> bytes) {
    Roster read;
    if (bytes) {
        auto result = readRoster(*bytes);
        if (auto* error = std::get_if<RosterError>(&result))
            return {RosterFileDamaged{std::move(error->message)}};
        read = std::get<Roster>(std::move(result));
    }
    if (read == roster_)
        return {};
    roster_ = std::move(read);
    rosterRows_ = RosterRows(rowsInGermanOrder(roster_));
    ++rosterRevision_;
    return {};
}

Effects Desk::rosterWriteFailed(std::optional<std::string_view> bytes, const std::string& shownPath,
                                const std::string& reason) {
    // The file is the roster: what did not reach it is not kept. Bytes that are no roster
    // (damaged meanwhile) leave it as it is.
    rosterFileRead(bytes);
    return {errorBox(rosterNotSavedText(shownPath, reason))};
}

// To be called once roster_ has changed: the rows and the written text are both made from its new
// content. rosterFileRead does without it, because its content came from the file and needs no
// writing.
Effects Desk::rosterChanged() {
    rosterRows_ = RosterRows(rowsInGermanOrder(roster_));
    ++rosterRevision_;
    return {WriteRoster{writeRoster(roster_)}};
}

Effects Desk::requestKeepFighter(int fighter) const {
    return {AskFighterName{fighter, keepFighterTitle(fighter), {}}};
}

// Nothing changes until the name is clean and free. A rejected name gives the error and then the
// same question again, with the text as typed.
Effects Desk::keepFighterNamed(int fighter, const std::string& typed) {
    auto clean = cleanFighterName(typed);
    if (const auto* error = std::get_if<RosterError>(&clean))
        return {errorBox(error->message),
                AskFighterName{fighter, keepFighterTitle(fighter), typed}};
    KeptFighter kept = keptFighter(fighter, std::get<std::string>(std::move(clean)));
    if (roster_.find(kept.name) != nullptr) {
        // Built before the move below, after which kept.name can no longer be relied on. The
        // fighter is stored as he is now, so edits made while the box is open do not reach the
        // kept values.
        std::string text = replaceKeptQuestion(kept.name);
        pendingKeep_ = std::move(kept);
        pendingKeepFighter_ = fighter;
        return {rosterQuestion(Question::ReplaceKeptFighter, std::move(text))};
    }
    nameFighter(fighter, kept.name);
    roster_.keep(std::move(kept));
    return rosterChanged();
}

Effects Desk::insertFighter(int fighter, const std::string& name) {
    const KeptFighter* kept = roster_.find(name);
    if (kept == nullptr)
        return {};
    // A copy: the roster may change before the take-over's boxes are answered.
    const KeptFighter fighterKept = *kept;
    return insertFighter(fighter, fighterKept);
}

Effects Desk::insertFighter(int fighter, const KeptFighter& kept) {
    if (fighter != 1 && fighter != 2)
        throw std::invalid_argument("fighter must be 1 or 2");
    panels_[static_cast<std::size_t>(fighter - 1)] = panelOf(kept);
    nameFighter(fighter, kept.name);
    // FillPanel goes first, so the front end gets the kept values before whatever effects
    // applyPanel adds.
    Effects effects{FillPanel{fighter, panelOf(kept)}};
    for (Effect& effect : applyPanel(fighter, kept.attackMode))
        effects.push_back(std::move(effect));
    return effects;
}

Effects Desk::requestRename(const std::string& name) const {
    if (roster_.find(name) == nullptr)
        return {};
    return {AskNewName{name, renameTitle(name), name}};
}

Effects Desk::renameKeptFighter(const std::string& from, const std::string& typed) {
    if (roster_.find(from) == nullptr)
        return {}; // gone meanwhile: nothing to rename
    const AskNewName again{from, renameTitle(from), typed};
    auto clean = cleanFighterName(typed);
    if (const auto* error = std::get_if<RosterError>(&clean))
        return {errorBox(error->message), again};
    const std::string& to = std::get<std::string>(clean);
    // Must come before the next test: the old name is still in the roster and would be reported as
    // taken.
    if (to == from)
        return {};
    if (roster_.find(to) != nullptr)
        return {errorBox(nameTakenText(to)), again};
    roster_.rename(from, to);
    return rosterChanged();
}

Effects Desk::requestForget(const std::string& name) {
    if (roster_.find(name) == nullptr)
        return {};
    forgetting_ = name;
    return {rosterQuestion(Question::ForgetKeptFighter, forgetQuestion(name))};
}

Effects Desk::importRoster(const std::string& shownName, std::string_view bytes) {
    auto read = readRoster(bytes);
    if (const auto* error = std::get_if<RosterError>(&read))
        return {errorBox(importErrorText(shownName, error->message))};
    // A readable file replaces an import whose questions are still open; a damaged one has
    // returned above and leaves that import waiting.
    importing_ = std::get<Roster>(std::move(read)).fighters();
    importNext_ = 0;
    importDeclined_.clear();
    return askNextImported();
}

Effects Desk::importFailed(const std::string& shownName, const std::string& reason) const {
    return {errorBox(importErrorText(shownName, reason))};
}

// Asks about the next imported fighter whose name the roster has; once all are asked, the
// fighters not declined join the roster.
Effects Desk::askNextImported() {
    // Stops with importNext_ still on the fighter asked about, so that answerRoster knows whom the
    // answer means. With A, B and C imported and B in the roster, A is passed and the box asks
    // about B at 1. A no puts B on the declined list and moves to 2, C is passed, and A and C
    // join.
    while (importNext_ < importing_.size()) {
        const KeptFighter& fighter = importing_[importNext_];
        if (roster_.find(fighter.name) != nullptr)
            return {rosterQuestion(Question::ReplaceImportedFighter,
                                   replaceImportedQuestion(fighter.name))};
        ++importNext_;
    }
    // Emptying both lists ends the import: importNext_ then lies at or past the end, so a late
    // answer does nothing in answerRoster.
    const std::vector<KeptFighter> imported = std::exchange(importing_, {});
    const std::vector<std::string> declined = std::exchange(importDeclined_, {});
    bool changed = false;
    for (const KeptFighter& fighter : imported) {
        if (std::find(declined.begin(), declined.end(), fighter.name) != declined.end())
            continue;
        const KeptFighter* before = roster_.find(fighter.name);
        // Compared before keep stores the new values. An import of nothing but identical fighters
        // writes no file and leaves the revision alone.
        changed = changed || before == nullptr || !(*before == fighter);
        roster_.keep(fighter);
    }
    return changed ? rosterChanged() : Effects{};
}

Effects Desk::exportRosterChosen(std::string name) const {
    if (!hasEnding(name))
        name += kRosterFileSuffix;
    return {ExportRoster{std::move(name), writeRoster(roster_)}};
}

Effects Desk::exportFailed(const std::string& shownName, const std::string& reason) const {
    return {errorBox(saveErrorText(shownName, reason))};
}

// An empty yes is a box closed without an answer; the tests against true treat it like a no.
Effects Desk::answerRoster(Question which, std::optional<bool> yes) {
    switch (which) {
    case Question::ReplaceKeptFighter: {
        // Taken out whatever the answer is, so a no also clears it and a second answer finds
        // nothing.
        std::optional<KeptFighter> kept = std::exchange(pendingKeep_, std::nullopt);
        if (!kept || yes != true)
            return {};
        nameFighter(pendingKeepFighter_, kept->name);
        roster_.keep(std::move(*kept));
        return rosterChanged();
    }
    case Question::ForgetKeptFighter: {
        const std::string name = std::exchange(forgetting_, {});
        if (yes != true || !roster_.remove(name))
            return {};
        return rosterChanged();
    }
    case Question::ReplaceImportedFighter:
        if (importNext_ >= importing_.size())
            return {};
        // A box closed without an answer replaces nothing.
        if (yes != true)
            importDeclined_.push_back(importing_[importNext_].name);
        // Without this step askNextImported would ask about the same fighter again.
        ++importNext_;
        return askNextImported();
    default:
        return {};
    }
}

} // namespace kampf
