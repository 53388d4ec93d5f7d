/*
 * Builds the German messages and the proposed file name around fight files, and decides whether a
 * fight differs from an untouched one; every result depends on the arguments alone.
 */
#include "shell/fight_file_texts.h"

#include <algorithm>

namespace kampf {

std::string openErrorText(std::string_view shownName, std::string_view reason) {
    std::string text = "Die Datei „";
    text += shownName;
    text += "“ kann nicht geöffnet werden.\n\n";
    text += reason;
    return text;
}

std::string saveErrorText(std::string_view shownName, std::string_view reason) {
    std::string text = "Die Datei „";
    text += shownName;
    text += "“ kann nicht gespeichert werden.\n\n";
    text += reason;
    return text;
}

bool worthKeeping(const SavedFight& fight) {
    return worthKeeping(fight.session, fight.history,
                        {fight.panels[0].damageText, fight.panels[1].damageText});
}

bool worthKeeping(const CombatSession& session, const FightHistory& history,
                  const std::array<std::string, 2>& damageTexts) {
    // One difference is enough. A damage text counts as untouched only when it is exactly "0", so
    // an empty text makes the fight worth keeping too.
    return !history.empty() || !(session == CombatSession{}) || damageTexts[0] != "0" ||
           damageTexts[1] != "0";
}

std::string proposedFightFileName(const std::array<std::string, 2>& names, std::string_view date) {
    const auto fighter = [&names](std::size_t i) {
        return names[i].empty() ? "Kämpfer " + std::to_string(i + 1) : names[i];
    };
    std::string name = fighter(0) + " gegen " + fighter(1);
    constexpr std::string_view kNotInFileNames = "/\\:*?\"<>|";
    // Runs before the date and suffix are appended, so only the names are cleaned. Each listed
    // character is one ASCII byte, which never occurs inside a UTF-8 umlaut: "Jörg/Ben" becomes
    // "Jörg-Ben".
    std::replace_if(
        name.begin(), name.end(),
        [&](char c) { return kNotInFileNames.find(c) != std::string_view::npos; }, '-');
    name += ", ";
    name += date;
    name += kFightFileSuffix;
    return name;
}

} // namespace kampf
