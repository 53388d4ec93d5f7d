#include "setup/attack_mode_choice.h"

#include <stdexcept>

namespace kampf {

AttackModeChoice::AttackModeChoice(const AttackModeDialogSpec& spec, DamageTextSink& sink)
    : spec_(spec), sink_(sink) {}

void AttackModeChoice::selectMode(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= spec_.modes.size())
        throw std::out_of_range("AttackModeChoice: no such mode");
    selected_ = index;
}

void AttackModeChoice::show() {
    visible_ = true;
}

void AttackModeChoice::confirm() {
    if (selected_)
        sink_.setDamageText(spec_.fighterNumber,
                            spec_.modes[static_cast<std::size_t>(*selected_)].code);
    visible_ = false;
}

void AttackModeChoice::dismiss() {
    visible_ = false;
}

} // namespace kampf
