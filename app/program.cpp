#include "app/program.h"

#include "app/quick_guide.h"
#include "app/table_dice_dialog.h"
#include "app/table_sharing.h"
#include "platform/application.h"
#include "platform/first_frame.h"
#include "platform/message_box.h"
#include "setup/attack_modes.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace kampf {

namespace {

QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// The answer a Ja/Nein box gave: nullopt when it was closed without one.
std::optional<bool> answerOf(int pressed) {
    if (pressed == mb::IdYes)
        return true;
    if (pressed == mb::IdNo)
        return false;
    return std::nullopt;
}

} // namespace

Program::Program() : form1_(*this) {
    // The main window comes first; the attack-mode dialogs follow its first frame (start()).
    fightMenu_ = new FightMenu(form1_);
    rosterMenu_ = new RosterMenu(form1_);
    fightFiles_ = std::make_unique<FightFiles>(form1_);
    addQuickGuide(form1_);
    followedRevision_ = desk_.view().fightRevision;
    render();
    addTableSharing(form1_, *fightMenu_);
}

Program::~Program() = default;

void Program::start(const QString& fightFile) {
    form1_.showAtStart();
    // The dialogs are hidden until a panel asks for one, so the main window need not wait for
    // them; a step that needs one sooner builds them at once.
    afterFirstFrame(form1_, [this] { buildDialogs(); });
    fightFiles_->start(fightFile);
}

void Program::buildDialogs() {
    if (!dialogs_.empty())
        return;
    // Hidden, in the order of their table, each owned by the main window so that it stays
    // above it, and showing the choices the desk holds.
    dialogs_.reserve(kAttackModeDialogs.size());
    for (const AttackModeDialogRow& row : kAttackModeDialogs) {
        dialogs_.push_back(std::make_unique<AttackModeDialog>(
            row, static_cast<AttackModeEvents&>(*this), &form1_));
    }
    showDialogChoices(desk_.view());
}

void Program::showDialogChoices(const DeskView& view) {
    for (std::size_t i = 0; i < dialogs_.size(); ++i)
        dialogs_[i]->showChoice(view.modeDialogs[i].selected, view.modeDialogs[i].visible);
}

AttackModeDialog& Program::Form(int formNumber) {
    if (formNumber < 2 || formNumber > 19) {
        throw std::out_of_range("no attack-mode dialog with this number");
    }
    buildDialogs();
    return *dialogs_[static_cast<std::size_t>(formNumber - 2)];
}

void Program::act(const std::function<Effects(Desk&)>& event) {
    const Effects effects = event(desk_);
    render();
    for (const Effect& effect : effects)
        carryOut(effect);
}

void Program::editPanel(int fighter, const PanelInput& panel) {
    desk_.editPanel(fighter, panel);
}

void Program::render() {
    const DeskView view = desk_.view();
    form1_.render(view);
    if (std::any_of(view.modeDialogs.begin(), view.modeDialogs.end(),
                    [](const ModeDialogView& dialog) { return dialog.visible; }))
        buildDialogs();
    showDialogChoices(view);
    fightMenu_->render(view);
    fightFiles_->render(view);
    if (rosterMenu_ != nullptr)
        rosterMenu_->render(view);
    // The forecast, the log and the weapon comparison follow the fight whenever it changes,
    // and only then.
    if (view.fightRevision != followedRevision_) {
        followedRevision_ = view.fightRevision;
        emit form1_.fightChanged();
    }
}

void Program::carryOut(const Effect& effect) {
    std::visit(
        [this](const auto& one) {
            using T = std::decay_t<decltype(one)>;
            if constexpr (std::is_same_v<T, MessageBox>) {
                showBox(one);
            } else if constexpr (std::is_same_v<T, ShowModeDialog>) {
                Form(one.form).showDialog();
            } else if constexpr (std::is_same_v<T, AskTableDice>) {
                askTableDice(one);
            } else if constexpr (std::is_same_v<T, FocusTableDie>) {
                if (tableDiceDialog_)
                    tableDiceDialog_->focusField(one.field);
            } else if constexpr (std::is_same_v<T, CloseTableDice>) {
                if (tableDiceDialog_)
                    tableDiceDialog_->finish();
            } else if constexpr (std::is_same_v<T, AskFileName>) {
                fightFiles_->askFileName(one);
            } else if constexpr (std::is_same_v<T, WriteFile>) {
                fightFiles_->write(one);
            } else if constexpr (std::is_same_v<T, FillPanel>) {
                form1_.fillPanel(one.fighter, one.panel);
                // The panel tells the desk what it shows now, as after the user's own edits.
                desk_.editPanel(one.fighter, form1_.panelInput(one.fighter));
            } else if constexpr (std::is_same_v<T, RecoveryCopy>) {
                fightFiles_->keepRecoveryCopy(one.keep);
            } else if constexpr (std::is_same_v<T, AskFighterName>) {
                rosterMenu_->askFighterName(one);
            } else if constexpr (std::is_same_v<T, WriteRoster>) {
                rosterMenu_->write(one);
            } else if constexpr (std::is_same_v<T, AskNewName>) {
                rosterMenu_->askNewName(one);
            } else if constexpr (std::is_same_v<T, ExportRoster>) {
                rosterMenu_->exportTo(one);
            } else if constexpr (std::is_same_v<T, RosterFileDamaged>) {
                rosterMenu_->damaged(one);
            } else {
                static_assert(std::is_same_v<T, void>, "an effect the window does not carry out");
            }
        },
        effect);
}

void Program::showBox(const MessageBox& box) {
    switch (box.kind) {
    case BoxKind::Notice:
        messageBox(toQString(box.text), toQString(box.caption), mb::OkCancel);
        return;
    case BoxKind::Error:
        // The standard display of an exception, under the application's own title.
        messageBox(toQString(box.text), Application::title(), mb::Ok | mb::IconError);
        return;
    case BoxKind::Question: {
        const std::optional<bool> yes =
            answerOf(messageBox(toQString(box.text), toQString(box.caption), mb::YesNo));
        // A copy nobody answered for stays as it is for the next start: this run neither
        // writes nor deletes it.
        if (box.question == Question::Recovery && !yes)
            fightFiles_->leaveRecoveryCopyAlone();
        const Question question = box.question;
        // A roster step goes on with what the roster file holds now.
        if (question != Question::Recovery)
            rosterMenu_->followFile();
        act([question, yes](Desk& desk) { return desk.answer(question, yes); });
        return;
    }
    }
}

void Program::askTableDice(const AskTableDice& ask) {
    TableDiceDialog dialog(form1_, ask.dice, *this);
    tableDiceDialog_ = &dialog;
    dialog.exec();
    tableDiceDialog_ = nullptr;
    // A dialog closed some other way than its buttons, Escape or its close box asks no more.
    if (desk_.view().askingTableDice)
        act([](Desk& desk) { return desk.cancelTableRound(); });
}

void Program::modeSelected(const AttackModeDialogRow& row, int mode) {
    act([&row, mode](Desk& desk) {
        return desk.selectMode(row.fighterNumber, row.modeDialog, mode);
    });
}

void Program::modeConfirmed(const AttackModeDialogRow& row) {
    act([&row](Desk& desk) { return desk.confirmMode(row.fighterNumber, row.modeDialog); });
}

void Program::modeDismissed(const AttackModeDialogRow& row) {
    act([&row](Desk& desk) { return desk.dismissMode(row.fighterNumber, row.modeDialog); });
}

} // namespace kampf
