#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"
#include "engine/fight_history.h"
#include "engine/round_dice.h"
#include "engine/round_report.h"
#include "fightfile/fight_file.h"
#include "forecast/exact_odds.h"
#include "roster/roster.h"
#include "setup/attack_mode_choice.h"
#include "shell/forecast_text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kampf {

// One fighter panel as the user has left it: what "Werte übernehmen" would read now. The
// number texts are UTF-8, in the panel's order; a list position of nullopt means nothing is
// chosen.
struct PanelInput {
    std::array<std::string, 7> numberTexts;
    std::optional<std::int32_t> weapon;      // 0..58
    std::optional<std::int32_t> armourClass; // 0..6
    std::optional<std::int32_t> protection;  // 0..10
    bool alternative = false;                // the "Altenativ" switch

    friend bool operator==(const PanelInput&, const PanelInput&) = default;
};

// A panel as the program starts it: the fields' first texts, nothing chosen.
PanelInput initialPanel();

// ---- Effects: what a front end must do, in order, after an event ----

// A modal message box. `Notice` is the program's own box (OK and Abbrechen, no icon); `Error`
// is the standard display of a conversion error (the application's title, OK, an error icon,
// `text` already composed for showing); `Question` has Ja and Nein and is answered with
// Desk::answer.
enum class BoxKind { Notice, Error, Question };
enum class Question {
    None,
    Recovery,
    ReplaceKeptFighter,
    ForgetKeptFighter,
    ReplaceImportedFighter
};
struct MessageBox {
    BoxKind kind = BoxKind::Notice;
    std::string caption;
    std::string text;
    Question question = Question::None;
    // For an Error box: the conversion error's own message, for a front end whose standard
    // exception display composes the text itself.
    std::string exceptionMessage;

    friend bool operator==(const MessageBox&, const MessageBox&) = default;
};

// Show the attack-mode dialog `modeDialog` (0..8) of fighter 1 or 2 and bring it to the
// front; `form` is its number, 2 to 19.
struct ShowModeDialog {
    int fighter = 1;
    int modeDialog = 0;
    int form = 2;
    friend bool operator==(const ShowModeDialog&, const ShowModeDialog&) = default;
};

// Ask for the faces rolled at the table ("Würfe dieser Runde"): one field per die, in the
// round's order. The answer is Desk::playTableRound or Desk::cancelTableRound.
struct AskTableDice {
    std::vector<TableDie> dice;
    friend bool operator==(const AskTableDice&, const AskTableDice&) = default;
};

// The table's faces were refused (a box came before): put the focus on field `field` and
// select its text; the dialog stays open.
struct FocusTableDie {
    std::size_t field = 0;
    friend bool operator==(const FocusTableDie&, const FocusTableDie&) = default;
};

// The table's round was played or cancelled: close "Würfe dieser Runde".
struct CloseTableDice {
    friend bool operator==(const CloseTableDice&, const CloseTableDice&) = default;
};

// Ask the user for a file: to open a fight (then Desk::openFile with its bytes) or to save
// it (then Desk::saveFileChosen). `suggested` is the current file, empty for none.
enum class FilePurpose { Open, Save };
struct AskFileName {
    FilePurpose purpose = FilePurpose::Open;
    std::string suggested;
    friend bool operator==(const AskFileName&, const AskFileName&) = default;
};

// Write `text` to the file `name`, all or nothing; then Desk::fileWritten or
// Desk::fileWriteFailed.
struct WriteFile {
    std::string name;
    std::string text;
    friend bool operator==(const WriteFile&, const WriteFile&) = default;
};

// Put `panel` into fighter 1's or 2's panel as the user would type and choose it (the panel
// reports itself back with Desk::editPanel, which changes nothing further).
struct FillPanel {
    int fighter = 1;
    PanelInput panel;
    friend bool operator==(const FillPanel&, const FillPanel&) = default;
};

// The automatic copy of an unsaved fight: keep it as Desk::savedFight() gives it now, or
// delete it.
struct RecoveryCopy {
    bool keep = false;
    friend bool operator==(const RecoveryCopy&, const RecoveryCopy&) = default;
};

// Ask for a fighter's name to keep the fighter under ("Kämpfer 1 merken"); the answer is
// Desk::keepFighterNamed, or nothing when the user cancels.
struct AskFighterName {
    int fighter = 1;
    std::string title;
    std::string initial;
    friend bool operator==(const AskFighterName&, const AskFighterName&) = default;
};

// The roster changed: store `text` as the roster file (the window's file, the page's storage).
// A write that fails is answered with Desk::rosterWriteFailed.
struct WriteRoster {
    std::string text;
    friend bool operator==(const WriteRoster&, const WriteRoster&) = default;
};

// Ask for a kept fighter's new name ("Umbenennen…"); the answer is Desk::renameKeptFighter, or
// nothing when the user cancels.
struct AskNewName {
    std::string from;
    std::string title;
    std::string initial;
    friend bool operator==(const AskNewName&, const AskNewName&) = default;
};

// Write the exported roster `text` to the file `name`; a failure is Desk::exportFailed.
struct ExportRoster {
    std::string name;
    std::string text;
    friend bool operator==(const ExportRoster&, const ExportRoster&) = default;
};

// The roster file's bytes are no roster (`reason`, one German sentence): the front end keeps
// them out of the way (the window sets the file aside) and says so. The roster stays as it was.
struct RosterFileDamaged {
    std::string reason;
    friend bool operator==(const RosterFileDamaged&, const RosterFileDamaged&) = default;
};

using Effect = std::variant<MessageBox, ShowModeDialog, AskTableDice, FocusTableDie, CloseTableDice,
                            AskFileName, WriteFile, FillPanel, RecoveryCopy, AskFighterName,
                            WriteRoster, AskNewName, ExportRoster, RosterFileDamaged>;
using Effects = std::vector<Effect>;

// ---- The view: everything a front end shows of the fight ----

struct ModeDialogView {
    std::optional<int> selected;
    bool visible = false;
    friend bool operator==(const ModeDialogView&, const ModeDialogView&) = default;
};

// The roster's rows as a person reads them, in German order: kRosterHeadings' columns, the
// name first. Shared between views, since a view is made for every click and the roster
// rarely changes.
using RosterRow = std::array<std::string, 7>;
class RosterRows {
public:
    RosterRows() = default;
    explicit RosterRows(std::vector<RosterRow> rows);
    const std::vector<RosterRow>& rows() const;
    friend bool operator==(const RosterRows& a, const RosterRows& b) {
        return a.rows() == b.rows();
    }

private:
    std::shared_ptr<const std::vector<RosterRow>> rows_;
};

struct DeskView {
    // The event panel's 26 numbers, zeros before the first round.
    std::array<std::int32_t, RoundReport::kNumberCount> numbers{};
    std::string roundLine;
    bool roundEnabled = true;
    // The damage labels under "Schaden:".
    std::array<std::string, 2> damageTexts{"0", "0"};
    // The last round's two attacks in words; empty before the first round.
    std::vector<std::string> sentences;
    // What a screen reader is told of the last round; empty before the first round.
    std::string announcement;
    // The take-back item: "Letzte Runde zurücknehmen", "Neuen Kampf zurücknehmen" or "Öffnen
    // zurücknehmen", and whether it can be used.
    std::string takeBackText;
    bool canTakeBack = false;
    std::int32_t roundCount = 0;
    // The attack-mode dialogs in the order of their table (Form2 first).
    std::array<ModeDialogView, 18> modeDialogs{};
    std::array<bool, 2> takenOver{};
    // The fight changed since it was last opened or saved.
    bool unsaved = false;
    // The fight's file as the front end named it, empty for none; and the line that shows it.
    std::string fileName;
    std::string fileLine;
    // "Würfel vom Tisch" is on.
    bool tableDice = false;
    // "Würfe dieser Runde" waits for the table's faces: one field per die of the damage texts
    // above, which are also what the faces are checked against.
    bool askingTableDice = false;
    // Each fighter's name in the roster, empty for none (see Desk::fighterNames).
    std::array<std::string, 2> fighterNames;
    // The line that says which of them stands in which panel, empty for neither.
    std::string namesLine;
    // The kept fighters, and a count of the roster's changes, for a front end that shows them
    // anew only when they change.
    RosterRows roster;
    std::uint64_t rosterRevision = 0;
    // Counts the changes of the fight: the forecast, the log and the weapon comparison follow
    // the fight whenever it changes, and only then.
    std::uint64_t fightRevision = 0;

    friend bool operator==(const DeskView&, const DeskView&) = default;
};

// The fight desk: everything that happens, and in which order, when the user acts on the
// fight, and all that is kept beside the controls. It owns the fight, the generator, the rounds,
// the fights that a new fight or an opened file replaced, the attack-mode choices, the damage
// texts, the round line and button, the panels as the user left them, the file's name and
// whether the fight is saved. Each event is one function; it answers with the effects a front
// end carries out in order, and view() tells what to show afterwards. A question to the user
// (a file name, the table's faces, a yes or no) is an effect whose answer comes back as an event.
class Desk : private DamageTextSink {
public:
    Desk();
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;
    ~Desk() override;

    DeskView view() const;

    // The panel as the user has left it now; changes nothing of the fight.
    void editPanel(int fighter, const PanelInput& panel);
    const PanelInput& panel(int fighter) const;

    // "Werte übernehmen" of fighter 1 or 2, with the panel as it stands.
    Effects takeOver(int fighter);

    // The attack-mode dialog `modeDialog` (0..8) of a fighter: a mode picked (0-based), "OK",
    // and the close box or Escape.
    Effects selectMode(int fighter, int modeDialog, int mode);
    Effects confirmMode(int fighter, int modeDialog);
    Effects dismissMode(int fighter, int modeDialog);

    // "Eine Runde generieren": plays a round from the generator, or, with "Würfel vom Tisch"
    // on, asks for the table's faces first. Does nothing while the round button is off.
    Effects playRound();
    // The texts typed into "Würfe dieser Runde", one per die of AskTableDice, and the names of
    // the devices at the table that sent some of them (each kept once, in the order given); the
    // log names them in "Würfel".
    Effects playTableRound(const std::vector<std::string>& faceTexts,
                           const std::vector<std::string>& devices = {});
    Effects cancelTableRound();
    void setTableDice(bool on);

    // "Neue Würfelfolge": the generator goes on from `seed`, which the front end draws from the
    // system's random source. What follows is kept like any generator state.
    Effects newDiceSequence(std::uint64_t seed);

    // The newest step back: the new fight or the opened file when that came last, else the
    // newest round.
    Effects takeBack();

    // "Neu: Kampf 1 gegen 1".
    Effects newFight();

    // "Kampf öffnen…": asks for a file. openFile reads the bytes the front end found under
    // `name` (as it shows the name); openFailed reports a file that could not be read at all.
    Effects requestOpen() const;
    Effects openFile(const std::string& name, std::string_view bytes);
    Effects openFailed(const std::string& name, const std::string& reason) const;
    // The file the program was started with: opened as openFile does, but it is the fight the
    // program starts from, no step to take back.
    Effects openAtStart(const std::string& name, std::string_view bytes);

    // "Kampf speichern" and "Kampf speichern unter…"; saveFileChosen is the answer to the file
    // dialog. fileWritten confirms the write; only then the fight counts as saved.
    Effects requestSave() const;
    Effects requestSaveAs() const;
    Effects saveFileChosen(std::string name) const;
    Effects fileWritten(const std::string& name);
    Effects fileWriteFailed(const std::string& name, const std::string& reason) const;

    // At start: the copy of an unsaved fight was found (its name as shown in an error, its
    // bytes, and the file that fight belonged to, if any). Asks "Den letzten Kampf
    // wiederherstellen?"; the answer comes with answer(Question::Recovery, …).
    Effects offerRecovery(std::string copyName, std::string copy, std::string fileName);

    // The recovery copy could not be written, or its lock not taken, for `reason`: said once
    // under "Fehler", and not again until a copy has been written; the front end tries again
    // with the next change.
    Effects recoveryCopyFailed(const std::string& reason);
    // The copy was written (or deleted) as asked: the next failure is said again.
    void recoveryCopyWritten() { recoveryProblemSaid_ = false; }
    bool recoveryProblemSaid() const { return recoveryProblemSaid_; }

    // The user's answer to a question: true for "Ja", false for "Nein", nullopt when the box
    // was closed without an answer (which leaves everything as it is).
    Effects answer(Question question, std::optional<bool> yes);

    // ---- The roster (roster_steps.cpp): one for the program, kept here; the front ends only
    // store and load its file's bytes. Names are compared composed (cleanFighterName), the
    // rows are in German order (compareGerman).

    // The roster file's bytes as the front end found them now, nullopt when there is no file.
    // A front end hands them over at the roster's first use and whenever another program may
    // have changed the file, before a step of the roster; a step waiting for an answer then
    // goes on with what the file holds. Bytes that are no roster leave the roster as it was
    // (RosterFileDamaged).
    Effects rosterFileRead(std::optional<std::string_view> bytes);
    // The roster file could not be written: the roster is the file's again, as `bytes` hold it.
    Effects rosterWriteFailed(std::optional<std::string_view> bytes, const std::string& shownPath,
                              const std::string& reason);
    const Roster& roster() const { return roster_; }

    // "Kämpfer N merken…", then the name typed; a name already kept asks "Ersetzen?".
    Effects requestKeepFighter(int fighter) const;
    Effects keepFighterNamed(int fighter, const std::string& typed);
    // "Kämpfer N einsetzen": fills the panel with the fighter kept as `name` and takes it over;
    // the kept mode is chosen in place of asking. Nothing for a name the roster lacks.
    Effects insertFighter(int fighter, const std::string& name);
    // The same for a fighter given whole.
    Effects insertFighter(int fighter, const KeptFighter& kept);
    // "Umbenennen…" in the list, then the name typed: a name that is refused or that another
    // fighter has says why and asks again.
    Effects requestRename(const std::string& name) const;
    Effects renameKeptFighter(const std::string& from, const std::string& typed);
    // "Löschen": asks first; "Ja" forgets the fighter.
    Effects requestForget(const std::string& name);
    // "Importieren…": the chosen file's bytes (`shownName` as the front end shows the file). Each
    // fighter joins the roster; for each name already kept it asks whether to replace that
    // fighter. importFailed reports a file that could not be read at all.
    Effects importRoster(const std::string& shownName, std::string_view bytes);
    Effects importFailed(const std::string& shownName, const std::string& reason) const;
    // "Exportieren…", once the file is chosen: the roster file's format under `name`, which gets
    // ".json" when it has no ending.
    Effects exportRosterChosen(std::string name) const;
    Effects exportFailed(const std::string& shownName, const std::string& reason) const;
    // The panel as it stands, under a name, with the mode its weapon's dialog would write.
    KeptFighter keptFighter(int fighter, std::string name) const;
    // Each fighter's roster name, empty for none. A fighter is named when a kept fighter is
    // inserted into its panel or its panel is kept under a name; the name goes with the panel's
    // values as they were then (numbers, lists, switch). Taking over that panel with values that
    // differ drops it; the attack mode does not count. "Neu" drops both; an opened fight brings
    // the names its file keeps, each with its panel as the file keeps it; taking either step
    // back brings the names before it back.
    const std::array<std::string, 2>& fighterNames() const { return names_; }

    // "Übernehmen" in the weapon comparison: chooses the weapon (and mode) in the panel as the
    // user would; nothing is taken over.
    Effects chooseWeapon(int fighter, std::int32_t weapon, std::optional<int> mode);
    // The fight the weapon comparison of `fighter` weighs, or why it cannot: against the
    // opponent as taken over, from the start or (`fromNow`) from the fight as it stands.
    std::variant<FightSetup, std::string> comparisonFight(int fighter, bool fromNow) const;

    // What the forecast is asked now.
    ForecastInput forecastInput() const;

    // Whether the automatic copy should hold the fight now.
    RecoveryCopy recoveryCopy() const;

    // The fight as a fight file holds it, with the panels as they stand.
    SavedFight savedFight() const;
    const CombatSession& session() const { return session_; }
    const FightHistory& history() const { return history_; }
    std::uint64_t diceState() const { return dice_.state(); }
    bool fightDecided() const;

private:
    struct ReplacedFight;

    void setDamageText(int fighter, std::string_view code) override;
    AttackModeChoice& modeChoice(int fighter, int modeDialog);
    Effects applyPanel(int fighter, std::optional<int> keptMode);
    Effects playDrawnRound(const std::optional<RoundDraw>& table,
                           std::vector<std::string> devices = {});
    void nameFighter(int fighter, std::string name);
    void restore(const SavedFight& fight, std::array<bool, 2> takenOver);
    void rememberReplaced(bool byNewFight, std::size_t roundsAtStart);
    bool replacementIsNewest() const;
    // How a fight comes in: as a step that can be taken back, as the program's first fight,
    // or as the unsaved fight recovered from its copy.
    enum class Opening { Step, AtStart, Recovered };
    Effects open(const std::string& name, std::string_view bytes, Opening how);
    // The fight changed: it is unsaved now, and the copy follows.
    Effects changed();
    Effects fillPanels() const;
    // The roster changed: the rows follow, and the front end stores the file.
    Effects rosterChanged();
    Effects askNextImported();
    Effects answerRoster(Question question, std::optional<bool> yes);

    CombatSession session_;
    Dice dice_;
    FightHistory history_;
    std::vector<ReplacedFight> replaced_;
    std::array<PanelInput, 2> panels_;
    std::array<std::string, 2> damageTexts_{"0", "0"};
    std::array<bool, 2> takenOver_{};
    std::string roundLine_;
    // The round line as it stood before the current fight's first round, for taking that round
    // back: a new fight leaves the line of the last fight standing.
    std::string roundLineBeforeFight_;
    bool roundEnabled_ = true;
    bool unsaved_ = false;
    std::string fileName_;
    bool tableDice_ = false;
    bool askingTableDice_ = false;
    std::vector<std::unique_ptr<AttackModeChoice>> choices_; // in the order of the dialog table
    std::string recoveryCopyName_;
    std::string recoveryOffered_;
    std::string recoveryFileName_;
    bool recoveryProblemSaid_ = false;
    Roster roster_;
    RosterRows rosterRows_;
    std::uint64_t rosterRevision_ = 0;
    // An import that asks: the file's fighters, the next one to look at, and the names the
    // user declined to replace.
    std::vector<KeptFighter> importing_;
    std::size_t importNext_ = 0;
    std::vector<std::string> importDeclined_;
    std::string forgetting_;
    std::optional<KeptFighter> pendingKeep_;
    int pendingKeepFighter_ = 1;
    // The roster names, and the panels they were given for.
    std::array<std::string, 2> names_;
    std::array<PanelInput, 2> namedPanels_;
    std::uint64_t fightRevision_ = 0;
    // The weapons chosen in the panels when the fight last changed: the forecast names a
    // missing attack mode by them.
    std::array<std::optional<std::int32_t>, 2> forecastWeapons_;
};

} // namespace kampf
