#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace kampf {

// What the roster does with a name's letters: one composed form, so that a "ü" typed as one
// character and one typed as "u" with a combining diaeresis are one name, and the German
// order the roster's rows are shown in, whatever the system's locale.

// UTF-8 decoded into code points; nullopt for anything that is not well-formed (overlong forms,
// surrogates, values beyond U+10FFFF, cut-off sequences).
std::optional<std::u32string> decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view points);

// `text` (well-formed UTF-8) in Unicode's composed form NFC, for the characters that names of
// German and its neighbouring languages use: the Latin letters and the combining marks U+0300
// to U+036F. Marks are put in their canonical order and joined to their letter where Unicode
// has one character for both; everything else stays as it is.
std::string composedName(std::string_view text);

// German order as in a dictionary (DIN 5007-1): "ä" counts as "a" and "ß" as "ss", a run of
// digits by its value ("Ork 2" before "Ork 10"), spaces and punctuation before digits and
// digits before letters. Names equal so far are ordered by case, the small letter first, and
// then by their bytes, so that no two different names are equal.
std::strong_ordering compareGerman(std::string_view a, std::string_view b);

} // namespace kampf
