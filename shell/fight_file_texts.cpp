/*
 * Words the error messages for fight files and tells a fight with something in it from an
 * untouched one.
 */
#include "shell/fight_file_texts.h"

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
    // Only the two damage texts are copied, into a temporary array that lives until the call
    // returns.
    return worthKeeping(fight.session, fight.history,
                        {fight.panels[0].damageText, fight.panels[1].damageText});
}

bool worthKeeping(const CombatSession& session, const FightHistory& history,
                  const std::array<std::string, 2>& damageTexts) {
    // One difference is enough. The damage texts are compared as text, so an empty one also counts
    // as a difference from "0".
    return !history.empty() || !(session == CombatSession{}) || damageTexts[0] != "0" ||
           damageTexts[1] != "0";
}

} // namespace kampf
