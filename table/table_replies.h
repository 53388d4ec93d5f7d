#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kampf::table {

// What the host says to a device besides the view, each a small JSON object with an "art".
// The texts are German, for the device's screen.

inline constexpr std::string_view kWrongKey = "Dieser Tischcode gilt nicht (mehr).";
inline constexpr std::string_view kWrongDevice =
    "Dieses Gerät ist nicht mehr zugelassen. Bitte den Tisch neu öffnen.";
inline constexpr std::string_view kLockedOut =
    "Zu viele falsche Codes von dieser Adresse. Bitte in 10 Minuten wieder versuchen.";
inline constexpr std::string_view kTooManyMessages = "Zu viele Nachrichten in kurzer Zeit.";
inline constexpr std::string_view kJoinFirst = "Das Gerät muss zuerst dem Tisch beitreten.";
inline constexpr std::string_view kTextOnly = "Dieser Tisch nimmt nur Textnachrichten an.";
inline constexpr std::string_view kDenied = "Der Spielleiter hat das Würfeln nicht zugelassen.";
inline constexpr std::string_view kRemoved = "Der Spielleiter hat dieses Gerät entfernt.";
inline constexpr std::string_view kSharingEnded = "Der Spielleiter hat das Teilen beendet.";
inline constexpr std::string_view kTableFull =
    "Am Tisch ist kein Platz mehr frei. Bitte später die Seite neu laden.";
inline constexpr std::string_view kNoDiceAsked = "Gerade sind keine Würfe gefragt.";
inline constexpr std::string_view kNotSeated = "Dieses Gerät würfelt für keinen Kämpfer.";
inline constexpr std::string_view kDiceTaken = "Die Würfe sind beim Spielleiter.";
inline constexpr std::string_view kAsked = "Die Anfrage ist beim Spielleiter.";
// What a device's dice form says by itself while it has no connection: the faces wait on the
// phone and go out once it is back, or the round no longer asks for them. The view's dice
// request carries both, so the page has them when the host cannot be asked.
inline constexpr std::string_view kDiceWaiting =
    "Noch nicht gesendet: keine Verbindung. Die Würfe gehen an den Spielleiter, sobald die "
    "Verbindung wieder steht.";
inline constexpr std::string_view kDiceExpired =
    "Nicht gesendet: Der Spielleiter fragt nicht mehr nach diesen Würfen.";
// "Für Kämpfer 1 würfelt schon ein Gerät."
std::string seatTakenText(int fighter);

// Why the live channel turned a connection away, for the program's log.
inline constexpr std::string_view kForeignOrigin = "die Seite stammt nicht von diesem Programm";
inline constexpr std::string_view kAddressLockedOut = "die Adresse ist gesperrt";
inline constexpr std::string_view kNoRoom = "der Tisch ist voll";
// The log's line for a refused connection: "Spieltisch: Verbindung von 10.0.0.7 abgelehnt (…);
// weitere von dort bleiben eine Minute ungemeldet."
std::string refusedConnectionLog(std::string_view address, std::string_view why);

// {"art":art,"meldung":text}: "fehler" for a refused message, "abgelehnt" before the host
// closes the connection, "voll" before it closes one the table has no room for, "anfrage"
// when a request to roll reached the game master (a page asks again after a reconnect until
// it hears otherwise), "bescheid" for news that changes nothing else.
std::string noticeFrame(std::string_view art, std::string_view text);
// {"art":"wuerfe_fehler","anfrage":n,"feld":i,"meldung":text}: a face the round's check
// refused, `field` counted among the device's own fields.
std::string diceErrorFrame(std::uint32_t request, std::size_t field, std::string_view text);
// {"art":"wuerfe_angenommen","anfrage":n,"meldung":text}: the faces for request `request`
// reached "Würfe dieser Runde". `keptFields` names the fields the game master had typed over
// himself: those keep his face, and the text says so ("Der Spielleiter hat „Kämpfer 1:
// Angriff, W20“ selbst eingetragen; dort gilt sein Wurf.").
std::string diceTakenFrame(std::uint32_t request, const std::vector<std::string>& keptFields);
// {"art":"lebt"}: sent to every joined device each second, so that a page that hears nothing
// for a few seconds knows that its connection is dead.
std::string aliveFrame();
// {"art":"geraet","token":token,"kaempfer":n}: the device's own token, sent once.
std::string deviceTokenFrame(std::string_view token, int fighter);

} // namespace kampf::table
