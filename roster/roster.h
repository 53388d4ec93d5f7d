#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kampf {

// The roster file: the version this program writes and the only one it reads. An exported
// list has the same format.
inline constexpr std::int32_t kRosterVersion = 1;
inline constexpr std::string_view kRosterFormat = "Kampfgenerator-Kämpferliste";
// A name has 1 to this many characters (Unicode code points) once trimmed.
inline constexpr std::size_t kMaxFighterNameLength = 60;

// One kept fighter: a fighter panel as the user left it, under a name. The texts are UTF-8
// and kept as typed, whether or not they are whole numbers; a list position of nullopt means
// nothing is selected. What the take-over does with them is decided when the fighter is
// inserted, as for typed values.
struct KeptFighter {
    std::string name;
    // Lebenspunkte, Ausdauerpunkte, Erfolgswert Angriff, Erfolgswert Abwehr, Stärke, Geschick,
    // Gewandheit: the panel's order.
    std::array<std::string, 7> numberTexts;
    std::optional<std::int32_t> weaponIndex;      // 0..58
    std::optional<std::int32_t> armourClassIndex; // 0..6
    std::optional<std::int32_t> protectionIndex;  // 0..10
    bool alternative = false;                     // the "Altenativ" switch
    // The chosen mode (0-based, the dialog's order) of the weapon's attack-mode dialog. Only a
    // weapon with several modes has one, and only once a mode was chosen.
    std::optional<std::int32_t> attackMode;

    friend bool operator==(const KeptFighter&, const KeptFighter&) = default;
};

// Why a name or a text is refused: one German sentence.
struct RosterError {
    std::string message;
};

// A name as the roster keeps it: `typed` without the white space around it, in the composed
// form (composedName), so a name is one name however its umlauts were typed. Refused when it
// is no valid UTF-8, is empty or longer than kMaxFighterNameLength once trimmed, or holds a
// control character.
std::variant<std::string, RosterError> cleanFighterName(std::string_view typed);

// The kept fighters, each under a name of its own, in the order they were first kept. The
// roster compares clean names exactly; the order for people is the desk's (compareGerman).
class Roster {
public:
    const std::vector<KeptFighter>& fighters() const { return fighters_; }
    bool empty() const { return fighters_.empty(); }
    std::size_t size() const { return fighters_.size(); }
    // The fighter kept under `name`, or null.
    const KeptFighter* find(std::string_view name) const;

    // Keeps `fighter` under its name, which must be clean (cleanFighterName); a fighter kept
    // under that name before is replaced in its place. Returns whether one was replaced.
    // Throws std::invalid_argument for a name that is not clean or a fighter that no roster
    // file could hold.
    bool keep(KeptFighter fighter);
    // Gives the fighter `from` the clean name `to`. False, changing nothing, when there is no
    // `from` or another fighter already has `to`. Throws std::invalid_argument for a `to` that
    // is not clean.
    bool rename(std::string_view from, std::string_view to);
    // Forgets the fighter `name`; false when there is none.
    bool remove(std::string_view name);

    friend bool operator==(const Roster&, const Roster&) = default;

private:
    std::vector<KeptFighter> fighters_;
};

// The roster as JSON text (UTF-8, indented, ending in a line feed). Reading it back gives an
// equal roster.
std::string writeRoster(const Roster& roster);

// Reads a roster file, all or nothing: every field present, of its type and within its range
// (a weapon of the list, a mode that the weapon's dialog offers, a clean name that no other
// fighter of the file has), and no field unknown. Never throws.
std::variant<Roster, RosterError> readRoster(std::string_view text);

// The roster as a table for people: its headings, and a fighter's main values in their order.
// "RK" is the armour value the take-over would set, empty when neither armour list has a
// choice; "Waffe" is the weapon's caption, with the kept mode for a weapon with several
// ("Lanze (1W6/2W6+2/3W6+3): Sturmangriff (2W6+2)"), empty for no weapon.
inline constexpr std::array<std::string_view, 7> kRosterHeadings{"Name",   "LP", "AP",   "Angriff",
                                                                 "Abwehr", "RK", "Waffe"};
std::array<std::string, 7> rosterRow(const KeptFighter& fighter);

} // namespace kampf
