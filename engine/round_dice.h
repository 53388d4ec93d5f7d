#pragma once

#include "engine/dice.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kampf {

// A round draws at most 4 damage dice per fighter and four W20.
inline constexpr std::size_t kMaxRoundFaces = 12;

// Where a round's dice came from: the program's generator, or the players' own dice at the
// table, typed in.
enum class RollSource : std::uint8_t { Generator, Table };

// What one round rolled, in the round's own order: fighter 1's damage dice, fighter 2's, then
// fighter 1's attack and defence W20 and fighter 2's. Each face is what the die showed (1 to 6
// or 1 to 20). The damage codes the round rolled are kept by their place in kDamageCodes, -1
// for a text that is no code. A round always draws at least the four W20, so a count of 0
// means that what was rolled is not known (a round read from an older fight file).
struct RoundDraw {
    RollSource source = RollSource::Generator;
    std::array<std::int8_t, 2> codes{-1, -1};
    std::uint8_t count = 0;
    std::array<std::uint8_t, kMaxRoundFaces> faces{};

    bool known() const { return count > 0; }

    friend bool operator==(const RoundDraw&, const RoundDraw&) = default;
};

// The place of a damage code text in kDamageCodes, -1 when the text is no code.
std::int8_t damageCodeIndex(std::string_view codeText);
// The code text at `index` in kDamageCodes, or "0" (no code) for -1.
std::string_view damageCodeText(std::int8_t index);

// The generator, with every face it gives written down: the round plays from it exactly as
// from the generator itself.
class RecordingDice {
public:
    RecordingDice(Dice& dice, RoundDraw& draw) : dice_(dice), draw_(draw) {}

    std::int32_t rollDie(std::int32_t n) {
        const std::int32_t value = dice_.rollDie(n);
        if (draw_.count < kMaxRoundFaces)
            draw_.faces[draw_.count++] = static_cast<std::uint8_t>(value + 1);
        return value;
    }

private:
    Dice& dice_;
    RoundDraw& draw_;
};

// Faces the players rolled at the table, handed to the round in its own order. It gives them
// out one after the other; a die asked for beyond them counts as showing its lowest face.
class TableDice {
public:
    explicit TableDice(const RoundDraw& draw) : draw_(draw) {}

    std::int32_t rollDie(std::int32_t n) {
        if (n == 0)
            return 0;
        const std::int32_t face = next_ < draw_.count ? draw_.faces[next_] : 1;
        ++next_;
        return face - 1;
    }

    // How many faces the round asked for.
    std::size_t used() const { return next_; }

private:
    const RoundDraw& draw_;
    std::size_t next_ = 0;
};

// One die the players roll at the table for the coming round: the German name of its field,
// which also names it to a screen reader, and its number of sides (6 or 20).
struct TableDie {
    std::string name;
    std::int32_t sides;
};

// The dice the coming round draws, in its own order, for the damage texts `codeText1` and
// `codeText2`: one W6 per die of each fighter's code (none for a text that is no code), then
// "Kämpfer 1: Angriff, W20", "Kämpfer 1: Abwehr, W20" and the same for fighter 2.
std::vector<TableDie> tableDice(std::string_view codeText1, std::string_view codeText2);

// Why the faces typed in cannot be played: a German sentence that names the field.
struct TableDiceError {
    std::size_t field;
    std::string message;
};

// Reads the texts typed into the fields of `dice` (one text per die, in the same order) as a
// table round's draw for the codes `codeText1` and `codeText2`. A text must be a whole number
// from 1 to the die's sides; blanks around it are allowed. The first bad field is the error.
std::variant<RoundDraw, TableDiceError> readTableFaces(std::string_view codeText1,
                                                       std::string_view codeText2,
                                                       const std::vector<std::string>& texts);

} // namespace kampf
