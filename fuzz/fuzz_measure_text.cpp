#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "trikolan/MeasureText.h"

// Every text either converts or fails with a message naming it; a value that converts
// survives the round trip through its own number text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::int32_t value = trikolan::ParseMeasure(text);
        if (trikolan::ParseMeasure(trikolan::NumberText(value)) != value)
            std::abort();
    } catch (const trikolan::ConversionError& error) {
        if (error.Text() != text || error.Message().compare(1, text.size(), text) != 0)
            std::abort();
    }
    return 0;
}
