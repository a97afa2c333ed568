#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "trikolan/Instructions.h"
#include "trikolan/MeasureText.h"
#include "trikolan/Measures.h"
#include "trikolan/SockPlan.h"

namespace {

// Five measure texts, separated by line breaks; missing ones are empty.
std::array<std::string_view, 5> SplitTexts(std::string_view input) {
    std::array<std::string_view, 5> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto end = i + 1 < texts.size() ? input.find('\n') : std::string_view::npos;
        texts[i] = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    return texts;
}

} // namespace

// Any five texts run through the whole calculation; a run that converts all of them
// always writes the 41 lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = SplitTexts(std::string_view(reinterpret_cast<const char*>(data), size));
    const trikolan::MeasureTexts measures{texts[0], texts[1], texts[2], texts[3], texts[4]};
    trikolan::SockPlan plan;
    try {
        trikolan::Calculate(plan, measures);
    } catch (const trikolan::ConversionError&) {
        return 0;
    }
    int lines = 0;
    trikolan::WriteInstructions(plan, trikolan::EchoOf(measures), [&](std::string_view) { ++lines; });
    if (lines != trikolan::InstructionLineCount)
        std::abort();
    return 0;
}
