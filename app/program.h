#pragma once

#include "app/tform1.h"
#include "engine/combat_state.h"
#include "engine/dice.h"

namespace kampf {

// Everything the program holds for its whole run: the fight, the dice and the windows, created
// in their fixed order (the main window first). Destroying it closes every window.
class Program {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the main window, maximized; the dialogs stay hidden until a panel asks for one.
    void start();

    TForm1& Form1() { return form1_; }

private:
    CombatSession session_;
    Dice dice_;
    TForm1 form1_;
};

} // namespace kampf
