/*
 * Matches the field name against MeasureTable before converting anything, so an unknown name
 * passes whatever its text, while a known field's unreadable text throws ConversionError.
 */
#include "trikolan/InputRules.h"

#include "trikolan/MeasureText.h"
#include "trikolan/Measures.h"

namespace trikolan {

std::optional<std::string_view> RangeWarning(std::string_view field, std::string_view text) {
    for (const Measure& measure : MeasureTable) {
        if (measure.Field != field)
            continue;
        const std::int32_t value = ParseMeasure(text);
        if (value < measure.Lowest || value > measure.Highest)
            return measure.Warning;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace trikolan
