#pragma once

#include <optional>
#include <string_view>

// What the measure fields accept: typed characters, and the plausible range of each measure.
namespace trikolan {

// Only digits and backspace may be typed; anything else is dropped before the field sees it.
constexpr bool AcceptsTypedCharacter(char32_t character) {
    return character == U'\b' || (character >= U'0' && character <= U'9');
}

// The warning for a field whose text lies outside its range in the measure table; nothing
// for a field in range or a name the table lacks (names match exactly, case-sensitively).
// Throws ConversionError for a text that is no integer.
std::optional<std::string_view> RangeWarning(std::string_view field, std::string_view text);

} // namespace trikolan
