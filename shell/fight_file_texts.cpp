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
    return !fight.history.empty() || !(fight.session == CombatSession{}) ||
           fight.panels[0].damageText != "0" || fight.panels[1].damageText != "0";
}

} // namespace kampf
