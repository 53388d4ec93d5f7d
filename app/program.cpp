#include "app/program.h"

namespace kampf {

Program::Program() : form1_(session_, dice_) {}

void Program::start() {
    form1_.showAtStart();
}

} // namespace kampf
