/*
 * Keeps one fight between two fighters and everything a user can do to it, without any window:
 * callers pass in panel entries, clicks, answers and file contents, and get back a list of effects
 * to carry out in order, while view() describes the resulting state. Panel entries reach the fight
 * only through a take-over; rounds then change the session and are recorded in the history. Most
 * steps end in changed(), which marks the fight unsaved and moves its revision on. Taking back
 * draws on two sources, the rounds of the history and a stack of replaced fights, and
 * replacementIsNewest() decides between them. Files, recovery and replaced fights share
 * savedFight() and restore(), so a new part of the fight's state has to be added to both.
 */
#include "desk/desk.h"

#include "engine/attack_sentence.h"
#include "engine/round.h"
#include "forecast/weapon_comparison.h"
#include "platform/exception_text.h"
#include "platform/number_conversion.h"
#include "setup/apply_fighter_values.h"
#include "setup/attack_modes.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "shell/fight_file_texts.h"
#include "shell/fighter_names.h"
#include "shell/file_problems.h"
#include "shell/notices.h"
#include "shell/round_announcement.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kampf {

namespace {

constexpr std::string_view kTakeBackRound = "Letzte Runde zurücknehmen";
constexpr std::string_view kTakeBackNewFight = "Neuen Kampf zurücknehmen";
constexpr std::string_view kTakeBackOpen = "Öffnen zurücknehmen";
// A long evening need not keep every fight it replaced: each holds all its rounds.
constexpr std::size_t kReplacedKept = 50;

// Turns fighter 1 or 2 into index 0 or 1 and throws for any other number, so a wrong fighter never
// reaches an array.
std::size_t slot(int fighter) {
    if (fighter != 1 && fighter != 2)
        throw std::invalid_argument("fighter must be 1 or 2");
    return static_cast<std::size_t>(fighter - 1);
}

MessageBox notice(std::string_view caption, std::string_view text) {
    return {BoxKind::Notice, std::string(caption), std::string(text), Question::None, {}};
}

MessageBox question(Question which, std::string_view caption, std::string_view text) {
    return {BoxKind::Question, std::string(caption), std::string(text), which, {}};
}

// The lists' "nothing chosen" becomes -1, the form in which applyFighterValues() takes it.
PanelEntries entriesOf(const PanelInput& panel) {
    PanelEntries entries;
    entries.numberTexts = panel.numberTexts;
    entries.weaponIndex = panel.weapon.value_or(-1);
    entries.armourClassIndex = panel.armourClass.value_or(-1);
    entries.protectionIndex = panel.protection.value_or(-1);
    return entries;
}

// The saved panel also holds the damage text, the fighter's name and the chosen modes. These are
// no panel entries, so restore() and open() put them back separately.
PanelInput panelOf(const SavedPanel& saved) {
    return {saved.numberTexts, saved.weaponIndex, saved.armourClassIndex, saved.protectionIndex,
            saved.alternative};
}

bool leftALoser(const CombatSession& session) {
    const RoundReport report(session);
    return report.fighter1Lost() || report.fighter2Lost();
}

// The file's own name without its folder, as the front end gave it.
std::string_view baseName(std::string_view name) {
    // Both kinds of slash end a folder, whatever the system: "spiele/abend.x" and "spiele\abend.x"
    // both give "abend.x".
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string fileLine(const std::string& fileName) {
    if (fileName.empty())
        return {};
    return std::string(kFileLinePrefix) + std::string(baseName(fileName));
}

// Whether the file's name has a suffix: something after a last dot.
bool hasSuffix(std::string_view name) {
    // Looks at the base name only, so a dot in a folder does not count: "v1.2/abend" has no
    // suffix. Neither has "abend.", where nothing follows the dot.
    const std::string_view base = baseName(name);
    const std::size_t dot = base.rfind('.');
    return dot != std::string_view::npos && dot + 1 < base.size();
}

} // namespace

// A fight that a new fight or an opened file replaced, kept whole so that taking that step
// back puts it back exactly.
struct Desk::ReplacedFight {
    bool byNewFight = false;
    // The saved form does not hold who was taken over, the file's name or the unsaved mark, so
    // these are kept beside it.
    SavedFight fight;
    std::array<bool, 2> takenOver{};
    std::string fileName;
    bool unsaved = false;
    // The rounds of the replacing fight when it began: while it has exactly these, the
    // replacement is the newest step.
    std::size_t roundsAtStart = 0;
    std::array<std::string, 2> names;
    std::array<PanelInput, 2> namedPanels;
};

PanelInput initialPanel() {
    PanelInput panel;
    for (std::size_t i = 0; i < kPanelFields.size(); ++i)
        panel.numberTexts[i] = std::string(kPanelFields[i].initialText);
    return panel;
}

// Builds one choice for each dialog row, in the table's order. Each writes its damage code through
// this object, so the desk has to stay at its address while they exist.
Desk::Desk() : panels_{initialPanel(), initialPanel()}, roundLine_(kRoundLineAtStart) {
    choices_.reserve(kAttackModeDialogs.size());
    for (const AttackModeDialogRow& row : kAttackModeDialogs)
        choices_.push_back(
            std::make_unique<AttackModeChoice>(row, static_cast<DamageTextSink&>(*this)));
}

// Defined here, where ReplacedFight is a complete type, as destroying the stack of replaced fights
// requires.
Desk::~Desk() = default;

// Also called by the attack-mode choices when they write their code. It does not mark the fight as
// changed; whoever sets off the writing calls changed() afterwards.
void Desk::setDamageText(int fighter, std::string_view code) {
    damageTexts_[slot(fighter)] = std::string(code);
}

// The choices stand in the order of their form numbers, which begin at 2: form 2 is at index 0,
// form 5 at index 3. A row added to the table out of that order would hand out the wrong dialog.
AttackModeChoice& Desk::modeChoice(int fighter, int modeDialog) {
    if (modeDialog < 0 || modeDialog > 8)
        throw std::invalid_argument("modeDialog must be 0 to 8");
    return *choices_[static_cast<std::size_t>(attackModeDialog(fighter, modeDialog).formNumber -
                                              2)];
}

// Goes by the state after the newest round, so a fight without rounds is never decided, whatever
// values its fighters have.
bool Desk::fightDecided() const {
    return !history_.empty() && leftALoser(history_.rounds().back().after);
}

// Without rounds, the numbers, sentences and announcement keep their defaults.
DeskView Desk::view() const {
    DeskView view;
    if (!history_.empty()) {
        const PlayedRound& last = history_.rounds().back();
        view.numbers = RoundReport(last.after).numbers();
        for (std::string& sentence : roundSentences(last.before, last.after))
            view.sentences.push_back(std::move(sentence));
        view.announcement = roundAnnouncement(last);
    }
    view.roundLine = roundLine_;
    view.roundEnabled = roundEnabled_;
    view.damageTexts = damageTexts_;
    const bool replacement = replacementIsNewest();
    // The text names the step that takeBack() would take now. With nothing to take back it stays
    // with the round's wording, and canTakeBack is false.
    view.takeBackText = std::string(
        !replacement ? kTakeBackRound
                     : (replaced_.back().byNewFight ? kTakeBackNewFight : kTakeBackOpen));
    view.canTakeBack = replacement || !history_.empty();
    view.roundCount = session_.roundCount;
    for (std::size_t i = 0; i < choices_.size(); ++i)
        view.modeDialogs[i] = {choices_[i]->selectedMode(), choices_[i]->isVisible()};
    view.takenOver = takenOver_;
    view.unsaved = unsaved_;
    view.fileName = fileName_;
    view.fileLine = fileLine(fileName_);
    view.tableDice = tableDice_;
    view.askingTableDice = askingTableDice_;
    view.fighterNames = names_;
    view.namesLine = fighterNamesLine(names_);
    view.roster = rosterRows_;
    view.rosterRevision = rosterRevision_;
    view.fightRevision = fightRevision_;
    return view;
}

// Keeps the entries without touching the fight: no unsaved mark and no new revision. The fighter's
// values follow only when takeOver() reads the panel.
void Desk::editPanel(int fighter, const PanelInput& panel) {
    panels_[slot(fighter)] = panel;
}

const PanelInput& Desk::panel(int fighter) const {
    return panels_[slot(fighter)];
}

Effects Desk::changed() {
    unsaved_ = true;
    ++fightRevision_;
    // The forecast gets the weapons as they were chosen at the last change of the fight; a mere
    // new selection in a list does not reach it.
    forecastWeapons_ = {panels_[0].weapon, panels_[1].weapon};
    return {recoveryCopy()};
}

RecoveryCopy Desk::recoveryCopy() const {
    // True only for a fight that is both unsaved and worth keeping, so an untouched start asks for
    // no copy.
    return {unsaved_ && worthKeeping(session_, history_, damageTexts_)};
}

Effects Desk::takeOver(int fighter) {
    return applyPanel(fighter, std::nullopt);
}

// Reads the fighter's panel into the session and then does what the weapon calls for: write a
// damage code, ask for the attack mode, or show a message. `keptMode` answers the mode question in
// advance; without it, or when it is outside the dialog's modes, the dialog is shown.
Effects Desk::applyPanel(int fighter, std::optional<int> keptMode) {
    FighterState& values = fighter == 1 ? session_.fighter1 : session_.fighter2;
    bool& takenOver = takenOver_[slot(fighter)];
    // A name belongs to the panel it was given for. Once any entry differs from that panel, the
    // take-over drops the name.
    if (panels_[slot(fighter)] != namedPanels_[slot(fighter)])
        names_[slot(fighter)].clear();
    // Kept for the error case below, where the comparison shows whether anything was stored before
    // the faulty field.
    const FighterState before = values;
    ApplyResult result;
    try {
        result = applyFighterValues(entriesOf(panels_[slot(fighter)]), values);
    } catch (const ConvertError& error) {
        // The fields before the faulty one are stored: the fight has changed all the same,
        // unless the very first field was the faulty one.
        takenOver = takenOver || !(values == before);
        Effects effects = changed();
        effects.push_back(MessageBox{BoxKind::Error, std::string(kProgramTitle),
                                     exceptionDisplayText(error.what()), Question::None,
                                     error.what()});
        return effects;
    }
    takenOver = true;
    std::optional<Effect> shown;
    switch (result.action) {
    case ApplyAction::None:
        break;
    case ApplyAction::WriteDamageCode:
        setDamageText(fighter, result.damageCode);
        break;
    case ApplyAction::ShowModeDialog: {
        const AttackModeDialogRow& row = attackModeDialog(fighter, result.modeDialog);
        AttackModeChoice& choice = modeChoice(fighter, result.modeDialog);
        if (keptMode && *keptMode >= 0 && static_cast<std::size_t>(*keptMode) < row.modes.size()) {
            // A kept fighter brings its mode: chosen, not asked for.
            choice.restore(*keptMode);
            // No dialog will be confirmed on this path, so the code has to be written here along
            // with the choice.
            setDamageText(fighter, row.modes[static_cast<std::size_t>(*keptMode)].code);
        } else {
            choice.show();
            shown = ShowModeDialog{fighter, result.modeDialog, row.formNumber};
        }
        break;
    }
    case ApplyAction::ShowMessage:
        shown = notice(result.caption, result.message);
        break;
    }
    // The forecast and the copy follow the take-over before a box waits for the user.
    Effects effects = changed();
    if (shown)
        effects.push_back(std::move(*shown));
    return effects;
}

// Choosing a mode does not yet count as a change of the fight; that comes with confirmMode().
Effects Desk::selectMode(int fighter, int modeDialog, int mode) {
    modeChoice(fighter, modeDialog).selectMode(mode);
    return {};
}

Effects Desk::confirmMode(int fighter, int modeDialog) {
    AttackModeChoice& choice = modeChoice(fighter, modeDialog);
    // Asked before confirm() runs. Without a chosen mode nothing is written, and the fight does
    // not count as changed.
    const bool writes = choice.selectedMode().has_value();
    choice.confirm();
    return writes ? changed() : Effects{};
}

Effects Desk::dismissMode(int fighter, int modeDialog) {
    modeChoice(fighter, modeDialog).dismiss();
    return {};
}

// With table dice on, this only asks for the faces; the round is played when playTableRound()
// brings them. Until then, further clicks on the round button do nothing.
Effects Desk::playRound() {
    if (!roundEnabled_ || askingTableDice_)
        return {};
    if (tableDice_) {
        askingTableDice_ = true;
        return {AskTableDice{tableDice(damageTexts_[0], damageTexts_[1])}};
    }
    return playDrawnRound(std::nullopt);
}

Effects Desk::playTableRound(const std::vector<std::string>& faceTexts,
                             const std::vector<std::string>& devices) {
    if (!askingTableDice_)
        return {};
    auto faces = readTableFaces(damageTexts_[0], damageTexts_[1], faceTexts);
    // The question stays open after a faulty face, so corrected faces can be handed in again. The
    // notice comes first, then the focus on the field it speaks of.
    if (const auto* error = std::get_if<TableDiceError>(&faces))
        return {notice(kErrorCaption, error->message), FocusTableDie{error->field}};
    askingTableDice_ = false;
    // The dice dialog closes before the round's own effects, so that a notice about a lost fight
    // does not appear while it is still open.
    Effects effects{CloseTableDice{}};
    std::vector<std::string> named;
    // Keeps each device once, in the order of its first appearance: A, B, A becomes A, B.
    for (const std::string& device : devices)
        if (std::find(named.begin(), named.end(), device) == named.end())
            named.push_back(device);
    for (Effect& effect : playDrawnRound(std::get<RoundDraw>(faces), std::move(named)))
        effects.push_back(std::move(effect));
    return effects;
}

Effects Desk::cancelTableRound() {
    if (!askingTableDice_)
        return {};
    askingTableDice_ = false;
    return {CloseTableDice{}};
}

void Desk::setTableDice(bool on) {
    // Applies from the next round on; a question for dice that is already open stays open.
    tableDice_ = on;
}

Effects Desk::playDrawnRound(const std::optional<RoundDraw>& table,
                             std::vector<std::string> devices) {
    // Before the first round, the line is whatever stood there last, perhaps from an earlier
    // fight. It is kept so that taking back the first round can show it again.
    if (history_.empty())
        roundLineBeforeFight_ = roundLine_;
    // Session and dice state are recorded before the round is played. takeBack() restores both, so
    // generating the round again with the same damage codes gives the same result.
    PlayedRound played{session_, dice_.state(), {}, {}, {}};
    if (table) {
        // The qualification is needed: inside the class the plain name means Desk's own function,
        // which takes face texts.
        kampf::playTableRound(session_, *table);
        played.draw = *table;
        played.tableDevices = std::move(devices);
    } else {
        played.draw = playGeneratedRound(session_, dice_, damageTexts_[0], damageTexts_[1]);
    }
    played.after = session_;
    history_.record(played);
    const RoundReport report(session_);
    roundLine_ = std::string(report.roundLine());
    // The forecast and the log follow the round before its notices, which wait for the user.
    Effects effects = changed();
    // Both fighters can lose in the same round; then two notices follow, fighter 1's first.
    for (const auto& [lost, text] : {std::pair(report.fighter1Lost(), notices::kFighter1Lost),
                                     std::pair(report.fighter2Lost(), notices::kFighter2Lost)}) {
        if (lost) {
            roundEnabled_ = false;
            effects.push_back(notice(notices::kFightOverCaption, text));
        }
    }
    return effects;
}

Effects Desk::newDiceSequence(std::uint64_t seed) {
    // The rounds played so far stay as they are. Each holds the dice state from before it, so
    // taking one back also replaces the sequence set here.
    dice_ = Dice(seed);
    return changed();
}

// Undoes the newest step, which is either the replacement of a whole fight or a single round. With
// neither to take back, it does nothing.
Effects Desk::takeBack() {
    if (replacementIsNewest()) {
        ReplacedFight replaced = std::move(replaced_.back());
        replaced_.pop_back();
        restore(replaced.fight, replaced.takenOver);
        fileName_ = std::move(replaced.fileName);
        // The unsaved mark returns with the fight: one that was saved when it was replaced counts
        // as saved again.
        unsaved_ = replaced.unsaved;
        names_ = std::move(replaced.names);
        namedPanels_ = std::move(replaced.namedPanels);
        // The revision moves on even though an earlier fight returns, so it never repeats a number
        // already used for another state.
        ++fightRevision_;
        forecastWeapons_ = {panels_[0].weapon, panels_[1].weapon};
        Effects effects = fillPanels();
        effects.push_back(recoveryCopy());
        return effects;
    }
    if (history_.empty())
        return {};
    const PlayedRound newest = history_.takeBack();
    // Only the session, the dice and the round line go back. Panels and damage texts keep what was
    // entered or taken over since that round.
    session_ = newest.before;
    dice_ = Dice(newest.diceBefore);
    roundLine_ = history_.empty()
                     ? roundLineBeforeFight_
                     : std::string(RoundReport(history_.rounds().back().after).roundLine());
    // The round was played, so the button was on before it.
    roundEnabled_ = true;
    return changed();
}

Effects Desk::newFight() {
    // Has to come before any of the resets, because it saves the fight as it stands. The new fight
    // starts with no rounds, hence the 0.
    rememberReplaced(true, 0);
    // The round line and the attack-mode choices stay.
    session_.reset();
    history_.clear();
    takenOver_ = {};
    roundEnabled_ = true;
    damageTexts_ = {"0", "0"};
    names_ = {};
    // A new fight is no longer the fight of the file: saving it must not overwrite that file.
    fileName_.clear();
    return changed();
}

void Desk::rememberReplaced(bool byNewFight, std::size_t roundsAtStart) {
    replaced_.push_back({byNewFight, savedFight(), takenOver_, fileName_, unsaved_, roundsAtStart,
                         names_, namedPanels_});
    // Beyond 50 replaced fights the oldest is dropped and can no longer be brought back.
    if (replaced_.size() > kReplacedKept)
        replaced_.erase(replaced_.begin());
}

bool Desk::replacementIsNewest() const {
    // Opening a file with 12 rounds stores 12. After one more round there are 13, so that round is
    // taken back first; at 12 again, the opening itself is next. The file's own 12 rounds are
    // therefore not taken back one by one while the replaced fight is still kept.
    return !replaced_.empty() && history_.rounds().size() == replaced_.back().roundsAtStart;
}

// Puts back what a SavedFight holds, apart from the names. Those, the file's name, the unsaved
// mark, the revision and the forecast's weapons are left to the caller.
void Desk::restore(const SavedFight& fight, std::array<bool, 2> takenOver) {
    for (std::size_t i = 0; i < 2; ++i) {
        panels_[i] = panelOf(fight.panels[i]);
        damageTexts_[i] = fight.panels[i].damageText;
    }
    // Open dialogs stay open; each shows the fight's choice.
    for (const auto& choice : choices_) {
        const AttackModeDialogRow& row = choice->row();
        const std::optional<std::int32_t> mode =
            fight.panels[slot(row.fighterNumber)]
                .modeChoices[static_cast<std::size_t>(row.modeDialog)];
        choice->restore(mode ? std::optional<int>(*mode) : std::nullopt);
    }
    session_ = fight.session;
    dice_ = Dice(fight.diceState);
    history_ = fight.history;
    takenOver_ = takenOver;
    roundLineBeforeFight_ = fight.roundLineBeforeFight;
    // Only the line from before the fight is stored; with rounds present, the current one is
    // worked out from the newest of them.
    roundLine_ = history_.empty()
                     ? roundLineBeforeFight_
                     : std::string(RoundReport(history_.rounds().back().after).roundLine());
    roundEnabled_ = !fightDecided();
    askingTableDice_ = false;
}

Effects Desk::fillPanels() const {
    return {FillPanel{1, panels_[0]}, FillPanel{2, panels_[1]}};
}

Effects Desk::requestOpen() const {
    return {AskFileName{FilePurpose::Open, fileName_}};
}

Effects Desk::openFile(const std::string& name, std::string_view bytes) {
    return open(name, bytes, Opening::Step);
}

Effects Desk::openAtStart(const std::string& name, std::string_view bytes) {
    return open(name, bytes, Opening::AtStart);
}

Effects Desk::openFailed(const std::string& name, const std::string& reason) const {
    return {notice(kErrorCaption, openErrorText(name, reason))};
}

// The size and the content are checked before anything changes, so a file that cannot be read
// leaves the current fight as it was. In that case the first effect is a message box, on success
// it is a panel to fill; answer() relies on this difference.
Effects Desk::open(const std::string& name, std::string_view bytes, Opening how) {
    const bool recovered = how == Opening::Recovered;
    if (static_cast<std::int64_t>(bytes.size()) > kMaxFightFileSize)
        return openFailed(name, std::string(kFileTooLarge));
    auto read = readFightFile(bytes);
    if (const auto* error = std::get_if<FightFileError>(&read))
        return openFailed(name, error->message);
    const SavedFight& fight = std::get<SavedFight>(read);
    // An opened file is a step that can be taken back; the file the program starts with and a
    // recovered fight are where the program starts from.
    if (how == Opening::Step)
        rememberReplaced(false, fight.history.rounds().size());
    // The file does not say which panels were taken over; the forecast then goes by whether a
    // fighter has values at all.
    restore(fight, {});
    // The names go with the panels as the file keeps them.
    for (std::size_t i = 0; i < 2; ++i)
        names_[i] = fight.panels[i].fighterName;
    // Ties the names to the panels just loaded. Otherwise the first take-over would find them
    // different and clear the names.
    namedPanels_ = panels_;
    fileName_ = name;
    // A recovered fight is still unsaved: its copy stays until it is saved.
    unsaved_ = recovered;
    ++fightRevision_;
    forecastWeapons_ = {panels_[0].weapon, panels_[1].weapon};
    Effects effects = fillPanels();
    if (!recovered)
        effects.push_back(RecoveryCopy{false});
    return effects;
}

Effects Desk::requestSave() const {
    if (fileName_.empty())
        return requestSaveAs();
    // A fight that already has a file is written there without asking for a name.
    return saveFileChosen(fileName_);
}

Effects Desk::requestSaveAs() const {
    return {AskFileName{FilePurpose::Save, fileName_}};
}

Effects Desk::saveFileChosen(std::string name) const {
    if (name.empty())
        return {};
    // A name without a suffix gets the program's own; "abend.txt" is kept as given.
    if (!hasSuffix(name))
        name += kFightFileSuffix;
    // Only asks for the writing. The fight stays unsaved until fileWritten() reports success, so a
    // failed write loses neither the mark nor the recovery copy.
    return {WriteFile{std::move(name), writeFightFile(savedFight())}};
}

Effects Desk::fileWritten(const std::string& name) {
    fileName_ = name;
    unsaved_ = false;
    return {RecoveryCopy{false}};
}

Effects Desk::fileWriteFailed(const std::string& name, const std::string& reason) const {
    return {notice(kErrorCaption, saveErrorText(name, reason))};
}

// Keeps the copy here while the question is open; answer() collects it. The fight itself does not
// change until the user says yes.
Effects Desk::offerRecovery(std::string copyName, std::string copy, std::string fileName) {
    recoveryCopyName_ = std::move(copyName);
    recoveryOffered_ = std::move(copy);
    recoveryFileName_ = std::move(fileName);
    return {question(Question::Recovery, notices::kRecoveryCaption, notices::kRecoveryQuestion)};
}

Effects Desk::recoveryCopyFailed(const std::string& reason) {
    // A box after every round would stand between the user and the fight.
    if (std::exchange(recoveryProblemSaid_, true))
        return {};
    return {notice(kErrorCaption, recoveryCopyProblemText(reason))};
}

Effects Desk::answer(Question which, std::optional<bool> yes) {
    switch (which) {
    case Question::None:
        return {};
    case Question::Recovery: {
        // All three are emptied whatever the answer is, so a second answer cannot open the same
        // copy again.
        const std::string copyName = std::exchange(recoveryCopyName_, {});
        const std::string copy = std::exchange(recoveryOffered_, {});
        const std::string fileName = std::exchange(recoveryFileName_, {});
        // Closing the question answers nothing: the copy stays for the next start.
        if (!yes)
            return {};
        if (*yes) {
            Effects effects = open(copyName, copy, Opening::Recovered);
            if (std::holds_alternative<MessageBox>(effects.front())) {
                // A damaged copy is said once and then let go.
                effects.push_back(RecoveryCopy{false});
                return effects;
            }
            // A fight that came from a file belongs to that file again.
            fileName_ = fileName;
            return effects;
        }
        return {RecoveryCopy{false}};
    }
    case Question::ReplaceKeptFighter:
    case Question::ForgetKeptFighter:
    case Question::ReplaceImportedFighter:
        return answerRoster(which, yes);
    }
    return {};
}

void Desk::nameFighter(int fighter, std::string name) {
    names_[slot(fighter)] = std::move(name);
    // Remembers the panel the name was given for; applyPanel() compares against it to decide
    // whether the name still fits.
    namedPanels_[slot(fighter)] = panels_[slot(fighter)];
}

KeptFighter Desk::keptFighter(int fighter, std::string name) const {
    const PanelInput& panel = panels_[slot(fighter)];
    KeptFighter kept{std::move(name),  panel.numberTexts, panel.weapon, panel.armourClass,
                     panel.protection, panel.alternative, std::nullopt};
    // The index comes from the panel and may lie outside the catalogue; then the fighter is kept
    // without an attack mode.
    if (panel.weapon && *panel.weapon >= 0 &&
        static_cast<std::size_t>(*panel.weapon) < WeaponCatalog::entries().size()) {
        const WeaponEntry& weapon =
            WeaponCatalog::entries()[static_cast<std::size_t>(*panel.weapon)];
        // The mode chosen in the weapon's dialog, the one its next "OK" would write.
        if (weapon.outcome == WeaponOutcomeKind::ModeDialog) {
            const std::optional<int> mode =
                choices_[static_cast<std::size_t>(
                             attackModeDialog(fighter, weapon.modeDialog).formNumber - 2)]
                    ->selectedMode();
            // Stays empty when no mode was chosen, and for weapons without a dialog; a later
            // take-over then asks for the mode if the weapon needs one.
            if (mode)
                kept.attackMode = *mode;
        }
    }
    return kept;
}

// Changes the panel and, for a weapon with a dialog, the mode chosen there. The damage text and
// the fighter's values stay until the next take-over. An index outside the catalogue does nothing.
Effects Desk::chooseWeapon(int fighter, std::int32_t weapon, std::optional<int> mode) {
    const auto weapons = WeaponCatalog::entries();
    if (weapon < 0 || static_cast<std::size_t>(weapon) >= weapons.size())
        return {};
    PanelInput& panel = panels_[slot(fighter)];
    panel.weapon = weapon;
    const WeaponEntry& entry = weapons[static_cast<std::size_t>(weapon)];
    if (mode && entry.outcome == WeaponOutcomeKind::ModeDialog)
        modeChoice(fighter, entry.modeDialog).restore(*mode);
    return {FillPanel{fighter, panel}};
}

// Builds the fight in which the weapons of `self` are compared, or returns the sentence that tells
// the user why this is not possible. It works on copies, so the fight on the desk is untouched.
std::variant<FightSetup, std::string> Desk::comparisonFight(int self, bool fromNow) const {
    const int other = 3 - self;
    const FighterState& opponentNow = other == 1 ? session_.fighter1 : session_.fighter2;
    const FighterState& selfNow = self == 1 ? session_.fighter1 : session_.fighter2;
    const auto fighterName = [](int n) { return "Kämpfer " + std::to_string(n); };
    // A fight put back from a file holds its fighters' values without a take-over.
    if (!takenOver_[slot(other)] && opponentNow == FighterState{})
        return "Bitte erst für " + fighterName(other) +
               " „Werte übernehmen“ klicken: verglichen wird gegen den übernommenen Gegner.";
    if (fromNow && fightDecided())
        return std::string(
            "Der Kampf ist entschieden: „ab jetzt“ gibt es nichts mehr zu vergleichen.");
    // The fighter's panel as "Werte übernehmen" would read it, without the weapon, and without
    // touching the fight: the armour stays as taken over when no list has a choice.
    PanelEntries entries = entriesOf(panels_[slot(self)]);
    entries.weaponIndex = -1;
    // Starts from the values in the fight, so whatever the panel does not set keeps its current
    // value.
    FighterState values = selfNow;
    try {
        applyFighterValues(entries, values);
    } catch (const ConvertError& error) {
        return fighterName(self) + ": " + error.what();
    }
    const bool selfInFight = takenOver_[slot(self)] || !(selfNow == FighterState{});
    // "From now" uses the life points left in the fight. Otherwise, or when the fighter is not in
    // the fight yet, those entered in the panel count.
    if (fromNow && selfInFight)
        values.lp = selfNow.lp;

    FightSetup fight;
    fight.fighters[slot(self)].values = values;
    fight.fighters[slot(other)].values = opponentNow;
    // A comparison from the start gives the opponent back the life points of the take-over,
    // undoing the losses of the rounds played since.
    if (!fromNow)
        fight.fighters[slot(other)].values.lp = lpAsTakenOver(history_, session_, other);
    fight.fighters[slot(other)].damageText = damageTexts_[slot(other)];
    return fight;
}

ForecastInput Desk::forecastInput() const {
    ForecastInput input;
    input.fight.fighters[0].values = session_.fighter1;
    input.fight.fighters[1].values = session_.fighter2;
    input.roundsPlayed = session_.roundCount;
    input.decided = fightDecided();
    for (std::size_t i = 0; i < 2; ++i) {
        input.fight.fighters[i].damageText = damageTexts_[i];
        input.takenOver[i] = takenOver_[i];
        // Taken from the weapons noted at the last change, not from the panel, so the forecast
        // stays in step with the values beside them.
        input.selectedWeapons[i] = forecastWeapons_[i];
    }
    return input;
}

// Collects the fight both for files and for the stack of replaced fights. It takes the panels as
// they are now, including entries that have not been taken over.
SavedFight Desk::savedFight() const {
    SavedFight fight;
    for (std::size_t i = 0; i < 2; ++i) {
        SavedPanel& saved = fight.panels[i];
        const PanelInput& panel = panels_[i];
        saved.numberTexts = panel.numberTexts;
        saved.weaponIndex = panel.weapon;
        saved.armourClassIndex = panel.armourClass;
        saved.protectionIndex = panel.protection;
        saved.alternative = panel.alternative;
        saved.damageText = damageTexts_[i];
        saved.fighterName = names_[i];
    }
    for (const auto& choice : choices_) {
        const AttackModeDialogRow& row = choice->row();
        const std::optional<int> mode = choice->selectedMode();
        fight.panels[slot(row.fighterNumber)]
            .modeChoices[static_cast<std::size_t>(row.modeDialog)] =
            mode ? std::optional<std::int32_t>(*mode) : std::nullopt;
    }
    fight.session = session_;
    fight.diceState = dice_.state();
    fight.history = history_;
    // Before the first round, roundLineBeforeFight_ may still hold the line of an earlier fight,
    // so the line now shown is saved instead.
    fight.roundLineBeforeFight = history_.empty() ? roundLine_ : roundLineBeforeFight_;
    return fight;
}

} // namespace kampf
