#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"
#include "engine/fight_history.h"
#include "setup/attack_mode_choice.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kampf {

// The fight as the web page plays it: what the main window holds beside its controls (the
// fight, the generator, the rounds, the damage texts, the attack-mode choices, which panels
// were taken over, the round line and the round button), driven by requests in JSON. Every
// rule and text comes from the plain floors; this class only composes their calls in the
// order the window's handlers make them. See web/core/README.md for the requests.
class WebFight : private DamageTextSink {
public:
    WebFight();
    WebFight(const WebFight&) = delete;
    WebFight& operator=(const WebFight&) = delete;
    ~WebFight() override;

    // Answers one request ({"op": …, …}) with a JSON object. A request that is not understood
    // is answered with {"error": "…"} and changes nothing.
    nlohmann::json handle(const nlohmann::json& request);

private:
    void setDamageText(int fighterNumber, std::string_view code) override;

    nlohmann::json view() const;
    nlohmann::json apply(const nlohmann::json& request);
    nlohmann::json selectMode(const nlohmann::json& request, bool confirm);
    nlohmann::json playRound();
    nlohmann::json takeBack();
    nlohmann::json newFight();
    // The fight file's text of the fight with the page's panels. A recovery copy leaves the
    // fight unsaved and says whether it is worth keeping.
    nlohmann::json save(const nlohmann::json& request, bool recovery);
    nlohmann::json open(const nlohmann::json& request);
    nlohmann::json log() const;
    nlohmann::json forecastInput() const;
    AttackModeChoice& choice(int fighterNumber, int modeDialog);

    CombatSession session_;
    Dice dice_;
    FightHistory history_;
    std::array<std::string, 2> damageTexts_{"0", "0"};
    std::array<bool, 2> takenOver_{};
    std::string roundLine_;
    std::string roundLineBeforeFight_;
    bool roundButtonEnabled_ = true;
    bool unsaved_ = false;
    std::vector<std::unique_ptr<AttackModeChoice>> choices_; // in the order of the dialog table
};

// The catalogue the page builds its controls from: weapons, armour lists, fields, the mode
// dialogs and the fixed texts.
nlohmann::json webCatalogue();

// The forecast for a ForecastInput as JSON (as WebFight's "forecastInput" gives it): pure, so a
// Web Worker's own instance of the module computes it while the page stays responsive.
nlohmann::json webForecast(const nlohmann::json& input);

} // namespace kampf
