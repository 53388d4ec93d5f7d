#pragma once

#include <QString>
#include <functional>

namespace kampf {

// The flags of the application's message box, combined by or: the low four bits pick the
// buttons, the next four the icon. Every message of the program itself uses OkCancel with no
// icon; the standard exception display uses Ok with IconError; a question uses YesNo.
namespace mb {
inline constexpr int Ok = 0x00;
inline constexpr int OkCancel = 0x01;
inline constexpr int YesNo = 0x04;
inline constexpr int IconError = 0x10;

// What messageBox returns: the button that closed the box.
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
} // namespace mb

// The application's modal message box: `text` under the title `caption`, buttons and icon as
// `flags` say. Returns once the user has closed the box, with the button pressed. Closing it by
// its close box or Escape counts as Cancel, or as OK when it has only OK; a Ja/Nein question
// closed so has no answer and returns IdCancel. Every modal box of the program goes through
// here, so a test can watch them all.
int messageBox(const QString& text, const QString& caption, int flags);

// How wide a window must be for the window manager to show `caption` whole in its title bar.
// Every real box is at least this wide.
int titleWidthNeeded(const QString& caption);

// The real box behind messageBox: a QMessageBox with plain text, shown application-modal.
int execMessageBox(const QString& text, const QString& caption, int flags);

// Test seam: from now on messageBox calls `handler` instead of the real box; an empty handler
// restores the real one. Returns the handler that was in place.
using MessageBoxHandler =
    std::function<int(const QString& text, const QString& caption, int flags)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace kampf
