#pragma once

class QApplication;

namespace kampf {

// Gives `application` a style that reads the icons of a menu bar's or tool bar's overflow
// button when they are first drawn rather than when the bar is made. Reading the first icon
// from a file makes Qt load every image plugin it has, and the main window's menu bar never
// overflows at its size; everything else the style draws is the platform's own.
void deferOverflowIcons(QApplication& application);

} // namespace kampf
