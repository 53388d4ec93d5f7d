/*
 * Finds a mode dialog's row in the table and throws for numbers outside it.
 */
#include "setup/attack_modes.h"

namespace kampf {

const AttackModeDialogRow& attackModeDialog(int fighterNumber, int modeDialog) {
    if (fighterNumber < 1 || fighterNumber > 2 || modeDialog < 0 || modeDialog > 8)
        throw std::out_of_range("attackModeDialog: no such dialog");
    // Fighter 2's nine rows follow fighter 1's: (2, 3) gives index 12, the row of Form14.
    return kAttackModeDialogs[static_cast<std::size_t>((fighterNumber - 1) * 9 + modeDialog)];
}

} // namespace kampf
