#pragma once

#include "desk/desk.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace kampf {

// The fight desk in JSON, for the web page: each request ({"op": …, …}) is one of the desk's
// events or questions, and each answer carries the desk's view and effects as JSON. It holds no
// rule, no order of steps and no state of its own: the roster is the desk's, and the page only
// stores its file's bytes in the browser. See web/core/README.md for the requests.
class WebFight {
public:
    // Answers one request with a JSON object. A request that is not understood is answered
    // with {"error": "…"} and changes nothing.
    nlohmann::json handle(const nlohmann::json& request);

    const Desk& desk() const { return desk_; }

private:
    nlohmann::json event(const nlohmann::json& request, const std::string& op);
    nlohmann::json answer(const Effects& effects);
    nlohmann::json log() const;
    nlohmann::json logRows(bool fresh);
    nlohmann::json forecastInput() const;
    nlohmann::json comparisonFight(const nlohmann::json& request) const;
    nlohmann::json tableFrame(const nlohmann::json& request);

    Desk desk_;
    // The rounds whose rows the page's open log shows: it is sent only the rows that changed.
    FightHistory logShown_;
    // The frames the viewer has been sent, so that it knows the newest.
    std::uint64_t tableFrames_ = 0;
};

// The weapon comparison of `fighter` (1 or 2) for the fight comparisonFight answered, as the
// window shows it: the rows best first with their texts, the refused weapons, or the reason
// why there are no rows. Pure, so the page's Web Worker computes it.
nlohmann::json webComparison(const nlohmann::json& request);

// The catalogue the page builds its controls from: weapons, armour lists, fields, the mode
// dialogs and the fixed texts.
nlohmann::json webCatalogue();

// The forecast for a ForecastInput as JSON (as WebFight's "forecastInput" gives it): pure, so a
// Web Worker's own instance of the module computes it while the page stays responsive.
nlohmann::json webForecast(const nlohmann::json& input);

} // namespace kampf
