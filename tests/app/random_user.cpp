/*
 * Drives the program's real windows with random actions drawn from a seeded generator and checks
 * after each one that the windows still agree with a model kept beside them. Each step runs one
 * action, which notes itself in lastAction_, works the widgets and updates the expected panel
 * numbers, round line and list of rounds. Pending events are then processed and the windows
 * compared with that model. Faults an action notices itself go to fileProblem_ and take precedence
 * over the general checks. Rounds and replaced fights are stacked in the model, so taking back
 * must return through them newest first.
 */
#include "tests/app/random_user.h"

#include "app/fight_log_window.h"
#include "app/fight_menu.h"
#include "app/forecast_panel.h"
#include "app/roster_menu.h"
#include "app/roster_window.h"
#include "app/table_dice_dialog.h"
#include "engine/damage_code.h"
#include "engine/round_report.h"
#include "tests/app/report_labels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

namespace kampf::test {
namespace {

// Seven fields for each fighter: Edit1 to Edit7 for the first, Edit15 to Edit21 for the second.
constexpr std::array<const char*, 14> kFields{"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",
                                              "Edit6",  "Edit7",  "Edit15", "Edit16", "Edit17",
                                              "Edit18", "Edit19", "Edit20", "Edit21"};

// Texts a person might type or paste: good numbers, limits, signs, blanks, umlauts, control
// characters and far too many digits.
const std::array<QString, 22> kTexts{
    QStringLiteral("15"),
    QStringLiteral("70"),
    QStringLiteral("0"),
    QStringLiteral(""),
    QStringLiteral(" "),
    QStringLiteral("-"),
    QStringLiteral("+5"),
    QStringLiteral(" -5"),
    QStringLiteral("15 "),
    QStringLiteral("2147483647"),
    QStringLiteral("-2147483648"),
    QStringLiteral("2147483648"),
    QStringLiteral("99999999999999999999999"),
    QStringLiteral("Stärke"),
    QStringLiteral("äöüß"),
    QStringLiteral("\t1"),
    QStringLiteral("1\x01"),
    QStringLiteral("0x1F"),
    QStringLiteral("100"),
    QStringLiteral("-100"),
    QStringLiteral("61"),
    QStringLiteral("91"),
};

// Fighter 1's panel controls, then fighter 2's.
struct PanelNames {
    const char* weapons;
    // Exactly one of these two combo boxes may be visible at a time; chooseArmour works the
    // visible one and checkInvariants fails on both or neither.
    const char* armourClasses;
    const char* protections;
    const char* armourSwitch;
    const char* apply;
    const char* damage;
};
constexpr std::array<PanelNames, 2> kPanels{{
    {"ListBox1", "ComboBox1", "ComboBox3", "CheckBox1", "Button2", "Label11"},
    {"ListBox2", "ComboBox2", "ComboBox4", "CheckBox2", "Button5", "Label41"},
}};

// findChild gives null when no child has both this type and this object name. The callers use the
// result directly, so the names in the tables above must match the form exactly.
template <typename T> T* find(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

} // namespace

// The same seed repeats the same draws with the same standard library, which lets a failing run be
// played again. The earlier message box handler is kept, because the destructor has to put it
// back.
RandomUser::RandomUser(Program& program, std::uint32_t seed) : program_(program), random_(seed) {
    previousHandler_ =
        setMessageBoxHandler([this](const QString&, const QString& caption, int flags) {
            // workTableDiceDialog compares this count before and after a press to see whether a
            // box came up.
            ++boxesShown_;
            // The end of a fight is recognised by this caption alone; from then on checkInvariants
            // expects the round button to be disabled.
            if (caption == QStringLiteral("Kampfende"))
                loserAnnounced_ = true;
            if (caption.isEmpty())
                unnamedBox_ = true;
            // The low four bits hold the set of buttons, so the mask keeps icon and other bits
            // from spoiling the comparison.
            if ((flags & 0x0F) == mb::YesNo)
                return pick(2) == 0 ? mb::IdYes : mb::IdNo;
            return pick(2) == 0 ? mb::IdOk : mb::IdCancel;
        });
    // The roster asks for one name per question; a second question in a row (after a refused
    // name) is cancelled. Lists go to and come from the run's own folder.
    RosterMenu& roster = program_.rosterMenu();
    // Taking the answer leaves nullopt behind. useTheRoster fills it before it triggers an action
    // and clears it afterwards.
    roster.setNameAsker([this](const QString&, const QString&) {
        return std::exchange(nameAnswer_, std::nullopt);
    });
    // The purpose is ignored: export and import get the same path, so an import can read back an
    // earlier export.
    roster.setFileAsker(
        [this](RosterMenu::FilePurpose) { return folder_.filePath(QStringLiteral("liste.json")); });
}

// The installed handler holds a pointer to this object and must not be called once the object is
// gone.
RandomUser::~RandomUser() {
    setMessageBoxHandler(previousHandler_);
}

// Both ends of the distribution are inclusive, so pick(4) gives 0 to 3. The count must be at least
// 1, since a range from 0 to -1 is not allowed.
int RandomUser::pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
}

QString RandomUser::randomText() {
    // One text in four is a plain number from -50 to 120; the rest come from the table of awkward
    // texts.
    if (pick(4) == 0)
        return QString::number(std::uniform_int_distribution<int>(-50, 120)(random_));
    return kTexts[static_cast<std::size_t>(pick(static_cast<int>(kTexts.size())))];
}

// Every entry of the table is equally likely, so an action listed twice, such as pressRound, comes
// up in 2 of 18 steps and the others in 1 of 18. The size is written out: with fewer entries than
// 18 the rest would be null member pointers, and calling one is undefined.
std::string RandomUser::step() {
    using Action = void (RandomUser::*)();
    // Weighted towards what fills a fight: typing, choosing and pressing.
    static constexpr std::array<Action, 18> kActions{
        &RandomUser::typeIntoField,    &RandomUser::typeIntoField,      &RandomUser::chooseWeapon,
        &RandomUser::chooseArmour,     &RandomUser::toggleArmourSwitch, &RandomUser::pressApply,
        &RandomUser::pressApply,       &RandomUser::pressRound,         &RandomUser::pressRound,
        &RandomUser::startNewFight,    &RandomUser::workADialog,        &RandomUser::showANotice,
        &RandomUser::takeRoundBack,    &RandomUser::toggleLog,          &RandomUser::toggleForecast,
        &RandomUser::saveOrOpenAFight, &RandomUser::useTheRoster, &RandomUser::toggleTableDice,
    };
    // Without this, a problem from one action would be reported again after the next.
    fileProblem_.clear();
    (this->*kActions[static_cast<std::size_t>(pick(static_cast<int>(kActions.size())))])();
    // Lets queued events run first, so that the checks see windows that have settled.
    QCoreApplication::processEvents();
    // When the action itself found a fault, the general checks are skipped, as the model may no
    // longer fit the windows.
    const std::string problem = fileProblem_.empty() ? checkInvariants() : fileProblem_;
    return problem.empty() ? problem : problem + " (after: " + lastAction_ + ")";
}

void RandomUser::typeIntoField() {
    const char* name = kFields[static_cast<std::size_t>(pick(static_cast<int>(kFields.size())))];
    auto* edit = find<QLineEdit>(program_.Form1(), name);
    const QString text = randomText();
    lastAction_ = std::string("type '") + text.toStdString() + "' into " + name;
    // The old content is removed by focus, selection and the Delete key, the way a person would do
    // it, rather than by setting the text.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // QTest types printable ASCII only; anything else arrives by pasting.
    const bool typeable = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    // Printable texts are typed or pasted with equal chance. "Stärke" fails the test at its ä and
    // is pasted; an empty text passes it and types nothing.
    if (typeable && pick(2) == 0)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text); // pasted
}

void RandomUser::chooseWeapon() {
    const PanelNames& panel = kPanels[static_cast<std::size_t>(pick(2))];
    auto* list = find<QListWidget>(program_.Form1(), panel.weapons);
    const int row = pick(list->count());
    lastAction_ = std::string("choose weapon ") + std::to_string(row) + " in " + panel.weapons;
    // A row outside the visible part has its rectangle outside the viewport, where the click would
    // miss it.
    list->scrollToItem(list->item(row));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

void RandomUser::chooseArmour() {
    const PanelNames& panel = kPanels[static_cast<std::size_t>(pick(2))];
    QWidget& window = program_.Form1();
    auto* combo = find<QComboBox>(window, panel.armourClasses);
    // isVisibleTo asks whether the box would show if the window did, so the answer holds even
    // while the window itself is hidden.
    if (!combo->isVisibleTo(&window))
        combo = find<QComboBox>(window, panel.protections);
    const int index = pick(combo->count());
    lastAction_ =
        "choose armour " + std::to_string(index) + " in " + combo->objectName().toStdString();
    combo->setCurrentIndex(index); // what picking from the drop-down does
}

// No expected value is kept for this click; checkInvariants only requires that each panel still
// shows exactly one armour list.
void RandomUser::toggleArmourSwitch() {
    const PanelNames& panel = kPanels[static_cast<std::size_t>(pick(2))];
    lastAction_ = std::string("click ") + panel.armourSwitch;
    QTest::mouseClick(find<QCheckBox>(program_.Form1(), panel.armourSwitch), Qt::LeftButton);
}

// The expected numbers and round line stay untouched, so checkEventPanel reports it if applying
// values alters the event panel.
void RandomUser::pressApply() {
    const PanelNames& panel = kPanels[static_cast<std::size_t>(pick(2))];
    lastAction_ = std::string("press ") + panel.apply;
    QTest::mouseClick(find<QPushButton>(program_.Form1(), panel.apply), Qt::LeftButton);
}

// Plays one round by mouse or keyboard, then brings the model up to date from the session. A
// disabled button, a cancelled dice dialog and a round that failed to play all return before the
// counters and fightRounds_ change.
void RandomUser::pressRound() {
    TForm1& window = program_.Form1();
    auto* button = find<QPushButton>(window, "Button1");
    // The button, or its menu item by Strg+R: the same round either way. The keys reach the
    // item while the main window is the active one, as after the user's click on it.
    bool byKey = pick(3) == 0;
    // If the window cannot be made active, the keys would not reach the menu item, so the round is
    // played by mouse instead.
    if (byKey && !window.isActiveWindow()) {
        QApplication::setActiveWindow(&window);
        byKey = window.isActiveWindow();
    }
    lastAction_ = byKey ? "Strg+R" : "press Button1";
    if (!button->isEnabled()) {
        if (byKey)
            QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier); // must play nothing
        // fightRounds_ has one entry for each round in the window's history, so any difference
        // here means a round was played against the rules.
        if (window.history().rounds().size() != fightRounds_.size())
            fileProblem_ = "a round was played with the round button disabled";
        return;
    }
    // Kept before the first round overwrites it, because taking back that round must bring this
    // line back.
    if (fightRounds_.empty())
        roundLineBeforeFight_ = expectedRoundLine_;
    const std::size_t roundsBefore = window.history().rounds().size();
    const std::uint64_t generatorBefore = program_.captureFight().diceState;
    // The press below does not return while the modal dialog is open, so the answer is queued
    // beforehand and runs in the dialog's own event loop.
    if (window.tableDice())
        QTimer::singleShot(0, [this] { workTableDiceDialog(); });
    if (byKey)
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    if (window.tableDice()) {
        lastAction_ += " with dice from the table";
        // Dice from the table replace the generator's, so its state must be the same as before,
        // even when the dialog was cancelled.
        if (program_.captureFight().diceState != generatorBefore)
            fileProblem_ = "a round from the table moved the generator";
        if (window.history().rounds().size() == roundsBefore)
            return; // cancelled
    }
    // One press must add exactly one round; two would be as wrong as none.
    if (window.history().rounds().size() != roundsBefore + 1) {
        fileProblem_ = "the round was not played";
        return;
    }
    ++roundsPlayed_;
    tableRounds_ += window.tableDice() ? 1 : 0;
    roundsByKey_ += byKey ? 1 : 0;
    // The expected values come from a report on the session as it stands after the round;
    // checkEventPanel later compares the labels with them.
    const RoundReport report(program_.session());
    expectedNumbers_ = report.numbers();
    expectedRoundLine_ = QString::fromUtf8(report.roundLine().data(),
                                           static_cast<qsizetype>(report.roundLine().size()));
    fightRounds_.push_back({expectedNumbers_, expectedRoundLine_});
}

// Copies the expectations as they are now, so it must run before the caller resets them. The
// current file name is also read now and the round count set to 0; saveOrOpenAFight corrects both,
// as it calls this after the file has been opened.
void RandomUser::rememberReplaced(const SavedFight& fight, const QString& takeBackText) {
    replaced_.push_back({fight, program_.fightFiles().currentFile(), fightRounds_,
                         roundLineBeforeFight_, expectedNumbers_, expectedRoundLine_,
                         loserAnnounced_, 0, takeBackText});
}

// Tells whether the next take-back undoes a replacement rather than a round. After opening a fight
// with 3 rounds, roundsAtStart is 3: two more rounds make 5 and this is false, and once both are
// taken back it is true again.
bool RandomUser::replacementIsNewest() const {
    return !replaced_.empty() && fightRounds_.size() == replaced_.back().roundsAtStart;
}

void RandomUser::workTableDiceDialog() {
    // Gives null both when no modal window is open and when it is of another type.
    auto* dialog = qobject_cast<TableDiceDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
        fileProblem_ = "no dialog for the dice from the table";
        return;
    }
    // The expected dice are worked out from the damage labels of both fighters, independently of
    // the dialog.
    const std::vector<TableDie> dice =
        tableDice(program_.Form1().damageLabel(1)->text().toStdString(),
                  program_.Form1().damageLabel(2)->text().toStdString());
    if (dialog->fields().size() != dice.size()) {
        fileProblem_ = "the dialog asks for another number of dice than the round draws";
        // On a failure the dialog is closed here, since the press in pressRound waits until it is
        // gone.
        dialog->reject();
        return;
    }
    // Now and then a bad value first: a box, and the dialog stays open.
    if (pick(4) == 0) {
        // Only one field gets the random text; the others keep what they hold.
        dialog->fields()[static_cast<std::size_t>(pick(static_cast<int>(dice.size())))]->setText(
            randomText());
        const int boxes = boxesShown_;
        QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
        // A dialog still open means the value was refused, and that must have shown exactly one
        // box.
        if (dialog->isVisible() && boxesShown_ != boxes + 1) {
            fileProblem_ = "a refused value showed no box";
            dialog->reject();
            return;
        }
        if (!dialog->isVisible())
            return; // the random text was a good face after all
    }
    if (pick(5) == 0) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("Abbrechen"), Qt::LeftButton);
        return;
    }
    // Every field is overwritten, including one that got a bad value above. A die with 6 sides
    // gets a face from 1 to 6.
    for (std::size_t i = 0; i < dice.size(); ++i)
        dialog->fields()[i]->setText(
            QString::number(std::uniform_int_distribution<int>(1, dice[i].sides)(random_)));
    QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
    if (dialog->isVisible()) {
        fileProblem_ = "good faces were refused";
        dialog->reject();
    }
}

void RandomUser::toggleTableDice() {
    QAction* item = program_.Form1().findChild<QAction*>(QStringLiteral("WuerfelvomTisch1"));
    // Read before the trigger, so the text names the state that the click leads to.
    lastAction_ = item->isChecked() ? "Würfel vom Tisch off" : "Würfel vom Tisch on";
    item->trigger();
    if (program_.Form1().tableDice() != item->isChecked())
        fileProblem_ = "the window does not follow the item Würfel vom Tisch";
}

// Undoes the newest thing in the model, either a replaced fight or a single round, and expects the
// program to do the same.
void RandomUser::takeRoundBack() {
    QAction& item = program_.fightMenu().takeBackAction();
    lastAction_ = item.text().toStdString();
    if (replacementIsNewest()) {
        // A copy, because pop_back destroys the entry while its values are still needed below.
        const ReplacedFight replaced = replaced_.back();
        replaced_.pop_back();
        if (item.text() != replaced.takeBackText)
            fileProblem_ = "the take-back item reads " + item.text().toStdString();
        item.trigger();
        ++replacementsTakenBack_;
        // The whole captured fight is compared, not just what the windows show.
        if (!(program_.captureFight() == replaced.fight))
            fileProblem_ = "taking back a new fight or an opened file did not restore the fight";
        else if (program_.fightFiles().currentFile() != replaced.file)
            fileProblem_ = "the fight taken back lost its file name";
        // The model returns to the state before the replacement, including the rounds of that
        // fight, which can then be taken back in turn.
        fightRounds_ = replaced.rounds;
        roundLineBeforeFight_ = replaced.roundLineBeforeFight;
        expectedNumbers_ = replaced.numbers;
        expectedRoundLine_ = replaced.roundLine;
        loserAnnounced_ = replaced.loserAnnounced;
        return;
    }
    // A disabled item does nothing when triggered, as in the menu.
    item.trigger();
    // Nothing to take back: the model stays as it is, so the checks after the step would notice if
    // the item had changed the fight after all.
    if (fightRounds_.empty())
        return;
    ++roundsTakenBack_;
    fightRounds_.pop_back();
    // The round button is disabled once a loser is announced, so only the newest round can have
    // ended the fight; without that round the fight goes on.
    loserAnnounced_ = false;
    // With the last round gone the panel falls back to zeros and the earlier round line; otherwise
    // it shows the round before.
    if (fightRounds_.empty()) {
        expectedNumbers_.fill(0);
        expectedRoundLine_ = roundLineBeforeFight_;
    } else {
        expectedNumbers_ = fightRounds_.back().numbers;
        expectedRoundLine_ = fightRounds_.back().roundLine;
    }
}

void RandomUser::toggleLog() {
    FightLogWindow& log = program_.fightMenu().log();
    lastAction_ = log.isVisible() ? "close the log" : "Kampfverlauf…";
    if (log.isVisible())
        log.close();
    else
        program_.fightMenu().logAction().trigger();
}

// Nothing is recorded here, as checkFightTools compares the panel's visibility with the item's
// check mark.
void RandomUser::toggleForecast() {
    lastAction_ = "Prognose anzeigen";
    program_.fightMenu().forecastAction().trigger();
}

void RandomUser::startNewFight() {
    lastAction_ = "Neu: Kampf 1 gegen 1";
    // Must come before the trigger: afterwards the old fight could no longer be captured.
    rememberReplaced(program_.captureFight(), QStringLiteral("Neuen Kampf zurücknehmen"));
    find<QAction>(program_.Form1(), "NeuKampf1gegen11")->trigger();
    loserAnnounced_ = false;
    fightRounds_.clear();
    // Only the numbers go to zero. The expected round line is left alone, so the label must keep
    // its text until the next round.
    expectedNumbers_.fill(0);
    // The flag is not cleared again, so every later check reports it too.
    if (!(program_.session() == CombatSession{}))
        newFightLeftState_ = true;
}

void RandomUser::workADialog() {
    // pick(18) gives 0 to 17, so the form numbers run from 2 to 19.
    const int formNumber = 2 + pick(18);
    AttackModeDialog& dialog = program_.Form(formNumber);
    const int what = pick(4);
    lastAction_ = "dialog Form" + std::to_string(formNumber) + " action " + std::to_string(what);
    // Dialogs are worked only while open; for a hidden one the step does nothing but run the
    // checks.
    if (!dialog.isVisible())
        return;
    // 0 and 1 both choose a radio button, so half of the actions do that, a quarter press the
    // button and a quarter close the dialog.
    if (what <= 1) {
        const auto radios = dialog.findChildren<QRadioButton*>();
        QTest::mouseClick(radios[pick(static_cast<int>(radios.size()))], Qt::LeftButton);
    } else if (what == 2) {
        QTest::mouseClick(find<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    } else {
        dialog.close();
    }
}

void RandomUser::saveOrOpenAFight() {
    // Three names: saving over an older file and opening one saved long ago both happen.
    const int number = pick(4);
    const QString path = folder_.filePath(QStringLiteral("kampf%1.kampf").arg(number));
    FightFiles& files = program_.fightFiles();
    const SavedFight before = program_.captureFight();
    // Number 3 is never saved, so choosing it always tries to open a missing file.
    if (pick(2) == 0 && number < 3) {
        lastAction_ = "save " + path.toStdString();
        if (!files.saveTo(path))
            fileProblem_ = "saving failed";
        else if (!(program_.captureFight() == before))
            fileProblem_ = "saving changed the fight";
        // This map is the model of the folder: saving a number again replaces the fight expected
        // from that file.
        savedFights_[number] = before;
        return;
    }
    lastAction_ = "open " + path.toStdString();
    // Read before opening, because a successful open changes the current file.
    const QString fileBefore = files.currentFile();
    const auto saved = savedFights_.find(number);
    // open must succeed exactly for the numbers saved earlier in this run. A failed open must
    // leave the fight unchanged, and a successful one must give the saved fight.
    if (files.open(path) != (saved != savedFights_.end()))
        fileProblem_ = "a saved file did not open, or a missing one did";
    else if (saved == savedFights_.end() && !(program_.captureFight() == before))
        fileProblem_ = "a file that failed to open changed the fight";
    else if (saved != savedFights_.end() && !(program_.captureFight() == saved->second))
        fileProblem_ = "the fight opened is not the fight saved";
    else if (saved != savedFights_.end()) {
        ++fightsOpened_;
        // The old expectations are stored first, since expectShownFight overwrites them.
        rememberReplaced(before, QStringLiteral("Öffnen zurücknehmen"));
        replaced_.back().file = fileBefore;
        // The opened fight brings its own rounds, so the opening is the next thing to take back at
        // that count, not at 0.
        replaced_.back().roundsAtStart = saved->second.history.rounds().size();
        expectShownFight(saved->second);
    }
}

void RandomUser::expectShownFight(const SavedFight& fight) {
    // The opened fight's rounds are the ones to take back from now on.
    roundLineBeforeFight_ = QString::fromStdString(fight.roundLineBeforeFight);
    fightRounds_.clear();
    // Each stored round carries the state after it, from which its report is rebuilt just as
    // pressRound builds it for a round just played.
    for (const PlayedRound& round : fight.history.rounds()) {
        const RoundReport shown(round.after);
        fightRounds_.push_back(
            {shown.numbers(), QString::fromUtf8(shown.roundLine().data(),
                                                static_cast<qsizetype>(shown.roundLine().size()))});
    }
    if (fight.history.empty()) {
        expectedNumbers_.fill(0);
        expectedRoundLine_ = QString::fromStdString(fight.roundLineBeforeFight);
        loserAnnounced_ = false;
        return;
    }
    const RoundReport report(fight.history.rounds().back().after);
    expectedNumbers_ = report.numbers();
    expectedRoundLine_ = QString::fromUtf8(report.roundLine().data(),
                                           static_cast<qsizetype>(report.roundLine().size()));
    // The loser is read from the last round's report here and not from a message box, so opening a
    // finished fight leaves the round button expected to be disabled.
    loserAnnounced_ = report.fighter1Lost() || report.fighter2Lost();
}

void RandomUser::useTheRoster() {
    // A few names, alike in German order, and two that are refused.
    static const std::array<QString, 7> kNames{
        QStringLiteral("Alrik"),   QStringLiteral("Ärger"),       QStringLiteral("bert"),
        QStringLiteral(" Ork 2 "), QStringLiteral("Ork 10 & Co"), QStringLiteral(""),
        QStringLiteral("Zoe\tZwo")};
    RosterMenu& roster = program_.rosterMenu();
    const int fighter = 1 + pick(2);
    // One time in eight there is no answer, which cancels the question.
    nameAnswer_ =
        pick(8) == 0 ? std::nullopt : std::optional(kNames[static_cast<std::size_t>(pick(7))]);
    const QString name = nameAnswer_.value_or(QStringLiteral("(abgebrochen)"));
    switch (pick(6)) {
    case 0:
        lastAction_ =
            "Kämpfer " + std::to_string(fighter) + " merken als '" + name.toStdString() + "'";
        roster.keepAction(fighter).trigger();
        break;
    case 1: {
        // Stands in for opening the menu with the mouse, so that the submenu's items are current
        // before one is chosen.
        emit roster.menu().aboutToShow();
        const QList<QAction*> items = roster.insertMenu(fighter).actions();
        QAction* item = items[pick(static_cast<int>(items.size()))];
        lastAction_ =
            "Kämpfer " + std::to_string(fighter) + " einsetzen: " + item->text().toStdString();
        // With no fighters kept the submenu holds a single disabled item, which checkRoster counts
        // as none.
        if (!item->isEnabled())
            break;
        // Menu texts write an ampersand twice, as a single one marks a shortcut key: "Ork 10 &&
        // Co" becomes "Ork 10 & Co", the name to look up.
        const std::string kept = item->text().replace(QStringLiteral("&&"), "&").toStdString();
        const KeptFighter fighterKept = *roster.roster().find(kept);
        item->trigger();
        ++fightersInserted_;
        // The panel shows the kept texts, whatever the take-over made of them.
        const auto& fields =
            fighter == 1
                ? std::array{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"}
                : std::array{"Edit16", "Edit15", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21"};
        // Each field is compared with the kept text at the same index, so the order of the names
        // matters: for fighter 2, Edit16 comes before Edit15.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (find<QLineEdit>(program_.Form1(), fields[i])->text().toStdString() !=
                fighterKept.numberTexts[i])
                fileProblem_ = std::string(fields[i]) + " does not show the kept text";
        break;
    }
    case 2:
    case 3: {
        RosterWindow& list = roster.listWindow();
        list.show();
        const QStringList names = list.shownNames();
        if (names.isEmpty()) {
            lastAction_ = "Kämpferliste, empty";
            break;
        }
        const QString chosen = names[pick(static_cast<int>(names.size()))];
        list.choose(chosen);
        const bool rename = pick(2) == 0;
        lastAction_ = (rename ? "umbenennen '" : "löschen '") + chosen.toStdString() + "' to '" +
                      name.toStdString() + "'";
        QTest::mouseClick(find<QPushButton>(list, rename ? "Umbenennen" : "Loeschen"),
                          Qt::LeftButton);
        // Left open in two cases out of three, so that later actions also run beside an open list
        // window.
        if (pick(3) == 0)
            list.close();
        break;
    }
    case 4:
        lastAction_ = "Kämpferliste exportieren";
        roster.exportRoster();
        break;
    default:
        lastAction_ = "Kämpferliste importieren";
        roster.importRoster();
        break;
    }
    // An answer that no question used must not serve a later one.
    nameAnswer_.reset();
}

// Compares the roster in memory with its file and with the submenu for fighter 1. Until the store
// has loaded there is nothing to compare, and the check passes.
std::string RandomUser::checkRoster() const {
    RosterMenu& roster = program_.rosterMenu();
    if (!roster.store().loaded())
        return {};
    const Roster& kept = roster.roster();
    // What the program holds is what the file holds.
    QFile file(RosterStore::defaultPath());
    // A file that cannot be opened is accepted only while no fighters are kept.
    if (file.open(QIODevice::ReadOnly)) {
        const auto onDisk = readRoster(file.readAll().toStdString());
        if (!std::holds_alternative<Roster>(onDisk) || !(std::get<Roster>(onDisk) == kept))
            return "the roster file holds another roster than the program";
    } else if (!kept.empty()) {
        return "fighters are kept but no roster file was written";
    }
    emit roster.menu().aboutToShow();
    const QList<QAction*> items = roster.insertMenu(1).actions();
    // A lone disabled item counts as 0 fighters; otherwise each item stands for one.
    const qsizetype shown = items.size() == 1 && !items[0]->isEnabled() ? 0 : items.size();
    if (shown != static_cast<qsizetype>(kept.size()))
        return "the submenu lists " + std::to_string(shown) + " fighters instead of " +
               std::to_string(kept.size());
    return {};
}

void RandomUser::showANotice() {
    const char* item = pick(2) == 0 ? "berdiesesProgramm1" : "Copyright1";
    lastAction_ = std::string("menu ") + item;
    find<QAction>(program_.Form1(), item)->trigger();
}

// Runs the checks in a fixed order and returns the first failure, or an empty string. The roster
// comes last and is reached only if everything before it held.
std::string RandomUser::checkInvariants() const {
    QWidget& window = program_.Form1();
    for (const PanelNames& panel : kPanels) {
        const bool classes = find<QComboBox>(window, panel.armourClasses)->isVisibleTo(&window);
        const bool protections = find<QComboBox>(window, panel.protections)->isVisibleTo(&window);
        if (classes == protections)
            return std::string("not exactly one armour list visible beside ") + panel.armourSwitch;
        // The label must read "0" or a code that the engine knows.
        const std::string damage = find<QLabel>(window, panel.damage)->text().toStdString();
        if (damage != "0" && findDamageCode(damage) == nullptr)
            return std::string(panel.damage) + " holds no damage code: '" + damage + "'";
    }
    if (unnamedBox_)
        return "a message box without a caption";
    if (newFightLeftState_)
        return "a new fight left values in the combat state";
    // The two must be opposites, so equal values are the fault: enabled after a loser was
    // announced, or disabled without one.
    if (find<QPushButton>(window, "Button1")->isEnabled() == loserAnnounced_)
        return "the round button is enabled although a loser was announced, or the reverse";
    std::string problem = checkEventPanel();
    if (problem.empty())
        problem = checkFightTools();
    return problem.empty() ? checkRoster() : problem;
}

std::string RandomUser::checkFightTools() const {
    FightMenu& tools = program_.fightMenu();
    // The right side is true when nothing can be taken back, so equality is the fault. Just after
    // a new fight there are no rounds, but the replaced fight still counts and the item must be
    // enabled.
    if (tools.takeBackAction().isEnabled() == (fightRounds_.empty() && !replacementIsNewest()))
        return "taking back is offered with nothing to take back, or the reverse";
    const auto* roundItem =
        program_.Form1().findChild<QAction*>(QStringLiteral("EineRundegenerieren1"));
    if (roundItem->isEnabled() != find<QPushButton>(program_.Form1(), "Button1")->isEnabled())
        return "Eine Runde generieren in the menu and the round button differ in being enabled";
    if (tools.forecast().isVisibleTo(&program_.Form1()) != tools.forecastAction().isChecked())
        return "the forecast is shown while its item is unchecked, or the reverse";
    const FightLogWindow& log = tools.log();
    // A hidden log is not checked; its rows count only while it is visible.
    if (!log.isVisible())
        return {};
    const auto& rows = log.model().rounds();
    if (rows.size() != fightRounds_.size())
        return "the log shows " + std::to_string(rows.size()) + " rounds instead of " +
               std::to_string(fightRounds_.size());
    // The row count alone would miss a log with the right number of rounds but the wrong last one.
    if (!rows.empty() && RoundReport(rows.back().after).numbers() != expectedNumbers_)
        return "the log's last row is not the round shown";
    return {};
}

std::string RandomUser::checkEventPanel() const {
    QWidget& window = program_.Form1();
    // Label and expected number share an index, so the order of kReportLabels must follow the
    // report's numbers.
    for (std::size_t i = 0; i < kReportLabels.size(); ++i) {
        const QString shown = find<QLabel>(window, kReportLabels[i])->text();
        if (shown != QString::number(expectedNumbers_[i]))
            return std::string(kReportLabels[i]) + " shows " + shown.toStdString() +
                   " instead of " + std::to_string(expectedNumbers_[i]);
    }
    const QString roundLine = find<QLabel>(window, "Label64")->text();
    if (roundLine != expectedRoundLine_)
        return "the round line reads " + roundLine.toStdString();
    return {};
}

} // namespace kampf::test
