#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "trikolan/SockPlan.h"

// The knitting instructions for a finished plan: 41 lines of German text in UTF-8.
namespace trikolan {

inline constexpr int InstructionLineCount = 41;

// A measure as the user gave it: the caption of its field and the field's text.
struct EchoPair {
    std::string_view Caption;
    std::string_view Text;
};

// The five measures in field order, Edit1 to Edit5.
using MeasureEcho = std::array<EchoPair, 5>;

// Receives each line, without a line break; the view is valid only during the call.
using LineSink = std::function<void(std::string_view line)>;

void WriteInstructions(const SockPlan& plan, const MeasureEcho& echo, const LineSink& sink);

} // namespace trikolan
