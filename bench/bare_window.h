#pragma once

// The main window alone, for the benchmarks that measure it without the rest of the program:
// the window and the fight desk, and (when asked for) the menu "Kampf" with the forecast
// panel, the log and the weapon comparison. No attack-mode dialogs, no roster, no files and no
// copy of the fight. Events go to the desk and the windows show its view, as in the program;
// of the effects only boxes (through the seam) and filled panels are carried out.

#include "app/desk_front.h"
#include "app/fight_menu.h"
#include "app/tform1.h"
#include "platform/message_box.h"
#include "setup/weapon_catalog.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kampf::bench {

class BareWindow : public DeskFront {
public:
    BareWindow() : window_(*this) { render(); }

    TForm1& window() { return window_; }

    // The menu "Kampf" on the window, made on the first call.
    FightMenu& fightMenu() {
        if (menu_ == nullptr) {
            menu_ = new FightMenu(window_);
            render();
        }
        return *menu_;
    }

    const Desk& desk() const override { return desk_; }

    void act(const std::function<Effects(Desk&)>& event) override {
        const Effects effects = event(desk_);
        render();
        for (const Effect& effect : effects) {
            if (const auto* box = std::get_if<MessageBox>(&effect))
                messageBox(QString::fromStdString(box->text), QString::fromStdString(box->caption),
                           mb::OkCancel);
            else if (const auto* fill = std::get_if<FillPanel>(&effect))
                window_.fillPanel(fill->fighter, fill->panel);
        }
    }

    void editPanel(int fighter, const PanelInput& panel) override {
        desk_.editPanel(fighter, panel);
    }

    // "Neu: Kampf 1 gegen 1", then both panels filled in and taken over.
    void newFight(const std::array<PanelInput, 2>& panels) {
        window_.NeuKampf1gegen11Click();
        for (int fighter = 1; fighter <= 2; ++fighter) {
            window_.fillPanel(fighter, panels[static_cast<std::size_t>(fighter - 1)]);
            fighter == 1 ? window_.Button2Click() : window_.Button3Click();
        }
    }

private:
    void render() {
        const DeskView view = desk_.view();
        window_.render(view);
        if (menu_ != nullptr)
            menu_->render(view);
        if (view.fightRevision != followedRevision_) {
            followedRevision_ = view.fightRevision;
            emit window_.fightChanged();
        }
    }

    Desk desk_;
    TForm1 window_;
    FightMenu* menu_ = nullptr; // owned by the window
    std::uint64_t followedRevision_ = 0;
};

// A panel as a user fills it in: LP and AP, the success values, Stärke, Geschick and
// Gewandheit at 70, the weapon whose caption starts with `weapon`, and `protection` from the
// protection list ("Altenativ").
inline PanelInput panel(std::int32_t lp, std::int32_t attack, std::int32_t defence,
                        std::string_view weapon, std::int32_t protection) {
    PanelInput input;
    input.numberTexts = {std::to_string(lp),
                         std::to_string(lp),
                         std::to_string(attack),
                         std::to_string(defence),
                         "70",
                         "70",
                         "70"};
    const auto weapons = WeaponCatalog::entries();
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i].caption.substr(0, weapon.size()) == weapon)
            input.weapon = static_cast<std::int32_t>(i);
    input.protection = protection;
    input.alternative = true;
    return input;
}

} // namespace kampf::bench
