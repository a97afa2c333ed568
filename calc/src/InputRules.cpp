#include "trikolan/InputRules.h"

#include "trikolan/MeasureText.h"

namespace trikolan {

std::optional<std::string_view> RangeWarning(std::string_view field, std::string_view text) {
    for (const MeasureRange& range : RangeTable) {
        if (range.Field != field)
            continue;
        const std::int32_t value = ParseMeasure(text);
        if (value < range.Lowest || value > range.Highest)
            return range.Warning;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace trikolan
