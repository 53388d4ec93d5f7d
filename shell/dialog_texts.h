#pragma once

#include <string_view>

namespace kampf {

// The captions of the windows and dialogs that came beside the original window: every front end
// shows them with these words.

// "Würfe dieser Runde": the faces the dice at the table show, one field per die.
inline constexpr std::string_view kTableDiceTitle = "Würfe dieser Runde";
inline constexpr std::string_view kTableDiceHint =
    "Was die Würfel am Tisch zeigen, in der Reihenfolge der Runde:";

// The roster: the name asked for when a fighter is kept, the list, and an empty roster.
inline constexpr std::string_view kRosterCaption = "Kämpferliste";
inline constexpr std::string_view kFighterNamePrompt = "Name (1 bis 60 Zeichen):";
inline constexpr std::string_view kNoKeptFighters = "Keine Kämpfer gemerkt";
inline constexpr std::string_view kRosterTableName = "Gemerkte Kämpfer, eine Zeile je Kämpfer";
// The file an exported roster is offered under.
inline constexpr std::string_view kRosterExportName = "kaempferliste.json";

// "Waffenvergleich": its switch, its buttons and the extra column beside the comparison's own.
inline constexpr std::string_view kComparisonTitle = "Waffenvergleich";
inline constexpr std::string_view kComparisonFromNow = "ab jetzt";
inline constexpr std::string_view kComparisonFromNowHint =
    "Aus den aktuellen LP des laufenden Kampfes rechnen statt aus vollen LP";
inline constexpr std::string_view kComparisonTake = "Übernehmen";
inline constexpr std::string_view kComparisonTakeHint =
    "Waffe und Angriffsart ins Feld des Kämpfers setzen; übernommen wird erst mit „Werte "
    "übernehmen“";
inline constexpr std::string_view kComparisonBarColumn = "Siegchance";
inline constexpr std::string_view kComparisonReasonColumn = "Grund";
// Why a tab of the comparison shows no rows: the exact odds' limits.
inline constexpr std::string_view kComparisonLpLimit =
    "Kein Vergleich: Er wird nur für LP von -1.000.000 bis 1.000 berechnet.";
inline constexpr std::string_view kComparisonLossLimit =
    "Kein Vergleich: Er wird nur berechnet, solange ein Treffer höchstens 1.000 LP kostet.";

// "Kampfverlauf": what "Kopieren" says it did.
inline constexpr std::string_view kLogCopied = "In die Zwischenablage kopiert.";
inline constexpr std::string_view kLogNotCopied = "Die Zwischenablage ist nicht erreichbar.";

} // namespace kampf
