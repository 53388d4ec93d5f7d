/*
 * Shows one attack-mode dialog as a Qt window built from a table row. User actions go out through
 * the events interface: choosing a radio button, pressing OK and closing are reported, and neither
 * OK nor closing hides the window here. The opposite direction is showChoice, which sets the
 * buttons and visibility with signals blocked, so that a state shown is not reported back as a
 * choice.
 */
#include "setup/attack_mode_dialog.h"

#include "platform/application.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace kampf {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect toQRect(const ControlRect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

// A dialog's title bar offers no minimize or maximize button unless asked for; these windows
// keep the full set of an ordinary window, and their border stays sizeable.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                         Qt::WindowCloseButtonHint;

} // namespace

// The row and the events object are kept by reference and must outlive the dialog. The child
// widgets belong to it through their parent.
AttackModeDialog::AttackModeDialog(const AttackModeDialogRow& row, AttackModeEvents& events,
                                   QWidget* owner)
    : QDialog(owner, kDialogFlags), row_(row), events_(events) {
    setObjectName(QStringLiteral("Form%1").arg(row.formNumber));
    setWindowTitle(toQString(row.weaponName));
    move(row.windowLeft, row.windowTop);
    resize(row.clientWidth, row.clientHeight);

    prompt_ = new QLabel(toQString(kAttackModePrompt), this);
    prompt_->setObjectName(QStringLiteral("Label1"));
    prompt_->setGeometry(toQRect(row.prompt));

    for (std::size_t i = 0; i < row.modes.size(); ++i) {
        auto* radio = new QRadioButton(toQString(row.modes[i].caption), this);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->setGeometry(toQRect(row.radioButtons[i]));
        const int index = static_cast<int>(i);
        // A change of choice toggles two buttons, the old one off and the new one on. Testing
        // `checked` reports it once.
        connect(radio, &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked) {
                runHandler([&] { events_.modeSelected(row_, index); });
            }
        });
        radioButtons_[i] = radio;
    }

    okButton_ = new QPushButton(toQString(kAttackModeOkCaption), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setGeometry(toQRect(row.okButton));
    // Push buttons in a QDialog are auto-default, so Enter would otherwise press OK from a radio
    // button.
    okButton_->setAutoDefault(false);
    connectHandler(okButton_, &QPushButton::clicked, this, &AttackModeDialog::Button1Click);

    auto stop = [this](TabStop tabStop) -> QWidget* {
        switch (tabStop) {
        case TabStop::RadioButton1:
            return radioButtons_[0];
        case TabStop::RadioButton2:
            return radioButtons_[1];
        case TabStop::RadioButton3:
            return radioButtons_[2];
        case TabStop::Button1:
            return okButton_;
        }
        return nullptr;
    };
    // Chains neighbouring stops: three stops give the pairs (0, 1) and (1, 2).
    for (std::size_t i = 1; i < row.tabOrder.size(); ++i) {
        setTabOrder(stop(row.tabOrder[i - 1]), stop(row.tabOrder[i]));
    }
}

std::optional<int> AttackModeDialog::selectedMode() const {
    for (std::size_t i = 0; i < radioButtons_.size(); ++i) {
        // A dialog with fewer modes than the array has places leaves the rest null.
        if (radioButtons_[i] != nullptr && radioButtons_[i]->isChecked())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

void AttackModeDialog::showChoice(std::optional<int> mode, bool visible) {
    // If the mode is already shown, the buttons are not touched.
    if (mode != selectedMode()) {
        // Radio buttons cannot show "no mode" once one was chosen, so all are cleared first;
        // the signals stay blocked, since nobody chose anything.
        for (QRadioButton* radio : radioButtons_) {
            if (radio == nullptr)
                continue;
            const QSignalBlocker blocker(radio);
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
        // No mode, or one the row does not offer, leaves all buttons cleared.
        if (mode && *mode >= 0 && static_cast<std::size_t>(*mode) < row_.modes.size()) {
            QRadioButton* radio = radioButtons_[static_cast<std::size_t>(*mode)];
            const QSignalBlocker blocker(radio);
            radio->setChecked(true);
        }
    }
    if (visible != isVisible())
        setVisible(visible);
}

void AttackModeDialog::showDialog() {
    // An open dialog may lie behind other windows, so it is also raised and activated.
    show();
    raise();
    activateWindow();
}

void AttackModeDialog::Button1Click() {
    events_.modeConfirmed(row_);
}

// QDialog::reject is not called, so the window stays open until something else hides it, such as
// showChoice with `visible` false.
void AttackModeDialog::reject() {
    // QDialog's close box and Escape both end here; the dialog hides once it is told to.
    events_.modeDismissed(row_);
}

} // namespace kampf
