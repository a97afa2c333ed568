#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "trikolan/InputRules.h"
#include "trikolan/MeasureText.h"
#include "trikolan/Measures.h"

namespace {

const trikolan::Measure* MeasureNamed(std::string_view field) {
    for (const trikolan::Measure& measure : trikolan::MeasureTable)
        if (measure.Field == field)
            return &measure;
    return nullptr;
}

// The warning the range check owes a field's text, worked out from the table and the
// conversion; converting throws as the check must.
std::optional<std::string_view> ExpectedWarning(const trikolan::Measure& measure, std::string_view text) {
    const std::int32_t value = trikolan::ParseMeasure(text);
    if (value < measure.Lowest || value > measure.Highest)
        return measure.Warning;
    return std::nullopt;
}

void CheckRangeWarning(std::string_view field, std::string_view text) {
    const trikolan::Measure* measure = MeasureNamed(field);
    if (!measure) {
        // A name the table lacks is never checked, so its text is never converted.
        if (trikolan::RangeWarning(field, text))
            std::abort();
        return;
    }
    std::optional<std::string_view> expected;
    try {
        expected = ExpectedWarning(*measure, text);
    } catch (const trikolan::ConversionError&) {
        try {
            trikolan::RangeWarning(field, text);
        } catch (const trikolan::ConversionError& error) {
            if (error.Text() != text)
                std::abort();
            return;
        }
        std::abort();
    }
    if (trikolan::RangeWarning(field, text) != expected)
        std::abort();
}

// Every character that may be typed, other than backspace, is a digit the conversion takes
// for its own value.
void CheckTypedCharacters(std::string_view text) {
    for (const char c : text) {
        const auto character = static_cast<unsigned char>(c);
        if (!trikolan::AcceptsTypedCharacter(character) || c == '\b')
            continue;
        if (trikolan::ParseMeasure(std::string(1, c)) != c - '0')
            std::abort();
    }
}

} // namespace

// A field name, a line break, then the field's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto lineBreak = input.find('\n');
    const std::string_view field = input.substr(0, lineBreak);
    const std::string_view text =
        lineBreak == std::string_view::npos ? std::string_view() : input.substr(lineBreak + 1);
    CheckRangeWarning(field, text);
    CheckTypedCharacters(text);
    return 0;
}
