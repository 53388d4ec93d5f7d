#pragma once

class QGroupBox;
class QListWidget;

namespace kampf {

// The classic look of the main window's frames and lists, drawn by a small style of its own
// rather than by a style sheet: a style sheet puts Qt's style-sheet machinery (a parser and a
// rule lookup for every widget below it) into the program's start-up.
//
// A group box gets a one-pixel frame in the palette's "mid" colour, six pixels below its top,
// with its title on the frame, six pixels from the left, in a gap a few pixels wider than it.
void giveClassicFrame(QGroupBox& box);
// A list gets rows 13 pixels high.
void giveClassicRows(QListWidget& list);

} // namespace kampf
