/*
 * Keeps selection and visibility independent of each other: hiding leaves the selection alone, and
 * selecting does not show the dialog.
 */
#include "setup/attack_mode_choice.h"

#include <stdexcept>

namespace kampf {

// Row and sink are held by reference and must outlive this object.
AttackModeChoice::AttackModeChoice(const AttackModeDialogRow& row, DamageTextSink& sink)
    : row_(row), sink_(sink) {}

void AttackModeChoice::selectMode(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= row_.modes.size())
        throw std::out_of_range("AttackModeChoice: no such mode");
    selected_ = index;
}

// Goes through selectMode, so a bad index throws before the old choice is lost.
void AttackModeChoice::restore(std::optional<int> mode) {
    if (mode)
        selectMode(*mode);
    else
        selected_.reset();
}

void AttackModeChoice::show() {
    visible_ = true;
}

void AttackModeChoice::confirm() {
    if (selected_)
        sink_.setDamageText(row_.fighterNumber,
                            row_.modes[static_cast<std::size_t>(*selected_)].code);
    visible_ = false;
}

void AttackModeChoice::dismiss() {
    visible_ = false;
}

} // namespace kampf
