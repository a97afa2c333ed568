#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// What the measure fields accept: typed characters, and the plausible range of each measure.
namespace trikolan {

// Only digits and backspace may be typed; anything else is dropped before the field sees it.
constexpr bool AcceptsTypedCharacter(char32_t character) {
    return character == U'\b' || (character >= U'0' && character <= U'9');
}

struct MeasureRange {
    std::string_view Field;
    std::int32_t Lowest;
    std::int32_t Highest;
    std::string_view Warning;
};

inline constexpr std::array<MeasureRange, 5> RangeTable{{
    {"Edit1", 10, 40, "Was is denn das für ne Eingabe ... (10 bis 40, bitte)"},
    {"Edit2", 10, 60, "Was is denn das für ne Eingabe ... (10 bis 60, bitte)"},
    {"Edit3", 15, 36, "Was is denn das für ne Eingabe ... (15 bis 36, bitte)"},
    {"Edit4", 5, 50, "Was is denn das für ne Eingabe ... (5 bis 50, bitte)"},
    {"Edit5", 5, 40, "Was is denn das für ne Eingabe ... (5 bis 40, bitte)"},
}};

// The warning for a field whose text lies outside its range; nothing for a field in range
// or a field the table does not name. Throws ConversionError for a text that is no integer.
std::optional<std::string_view> RangeWarning(std::string_view field, std::string_view text);

} // namespace trikolan
