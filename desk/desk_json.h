#pragma once

#include "desk/desk.h"

#include <nlohmann/json.hpp>

namespace kampf {

// The desk's view and effects as JSON, for the front ends that talk JSON: the web page's core
// and the shared table. The shapes are described in web/core/README.md.

nlohmann::json toJson(const DeskView& view);
nlohmann::json toJson(const Effects& effects);
nlohmann::json toJson(const PanelInput& panel);

// A question as a front end names it in its answer ("recovery", "replaceKeptFighter",
// "forgetKeptFighter", "replaceImportedFighter"); nullopt for none of them.
std::optional<Question> questionFromName(std::string_view name);

// A panel as a front end sends it: {"numbers": [7 texts], "weapon", "armourClass",
// "protection" (each a position or null), "alternative": bool}. Throws
// nlohmann::json::exception or std::invalid_argument for anything else.
PanelInput panelFromJson(const nlohmann::json& json);

} // namespace kampf
