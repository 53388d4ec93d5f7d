#pragma once

#include "desk/desk.h"

#include <functional>

namespace kampf {

// The window's side of the fight desk, which holds the fight and everything kept beside the
// controls. Every part of the window reads the fight here, and passes each user event on
// through act(): the event is one call of the desk, after which every window shows the desk's
// view anew and then carries out the desk's effects in their order (boxes, dialogs, questions,
// files). An effect that asks the user passes the answer on as an event of its own.
class DeskFront {
public:
    virtual ~DeskFront() = default;

    virtual const Desk& desk() const = 0;

    // One user event: `event` makes the desk's call and returns its effects.
    virtual void act(const std::function<Effects(Desk&)>& event) = 0;

    // A fighter panel as the user has left it now (a field typed into, an item chosen). It
    // changes nothing the windows show, so nothing is shown anew.
    virtual void editPanel(int fighter, const PanelInput& panel) = 0;
};

} // namespace kampf
