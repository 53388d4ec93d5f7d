#pragma once

#include <functional>

class QWidget;

namespace kampf {

// Runs `work` once, right after `window` has painted its first frame and handed it to the
// screen: for what the user does not see in that frame, so that the window appears sooner.
// Nothing runs if the window goes before it is painted.
void afterFirstFrame(QWidget& window, std::function<void()> work);

} // namespace kampf
