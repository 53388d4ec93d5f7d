#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kampf {

// What every front end says around the roster: its questions, refusals and the boxes about
// its file. The captions of the list and its name prompt are in dialog_texts.h.

// The name prompt's title when fighter 1's or 2's panel is kept: "Kämpfer 1 merken".
std::string keepFighterTitle(int fighter);
// Keeping under a name the roster has: "„Alrik“ ist schon gemerkt. Ersetzen?".
std::string replaceKeptQuestion(std::string_view name);
// The name prompt's title when a kept fighter is renamed.
std::string renameTitle(std::string_view name);
// A new name that another kept fighter has.
std::string nameTakenText(std::string_view name);
// "Löschen" asks first.
std::string forgetQuestion(std::string_view name);
// An imported fighter whose name the roster has.
std::string replaceImportedQuestion(std::string_view name);
// A file that cannot be imported: a heading naming it, a blank line and the reason.
std::string importErrorText(std::string_view shownName, std::string_view reason);

// An exported roster's file name gets this ending when it has none.
inline constexpr std::string_view kRosterFileSuffix = ".json";
// The roster file dialogs: their titles and the filter.
inline constexpr std::string_view kImportRosterTitle = "Kämpferliste importieren";
inline constexpr std::string_view kExportRosterTitle = "Kämpferliste exportieren";
inline constexpr std::string_view kRosterFileFilter = "Kämpferlisten (*.json)";

// Larger files are no roster; reading them would only cost memory.
inline constexpr std::int64_t kMaxRosterFileSize = std::int64_t{16} * 1024 * 1024;
inline constexpr std::string_view kRosterTooLarge = "Sie ist zu groß für eine Kämpferliste.";

// The boxes about the roster's own file (`shownPath`), under "Fehler".
// It cannot be written: the system's reason follows.
std::string rosterNotSavedText(std::string_view shownPath, std::string_view reason);
// It cannot be read now (not known to be damaged): it stays, and nothing is kept until it can.
std::string rosterUnreadableText(std::string_view shownPath, std::string_view reason);
// It is damaged and was set aside as `asideName`, or could not be set aside (empty
// `asideName`): then nothing is kept until it is readable or gone.
std::string rosterDamagedText(std::string_view shownPath, std::string_view reason,
                              std::string_view asideName);

} // namespace kampf
