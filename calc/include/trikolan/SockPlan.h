#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The numbers of one top-down sock on four needles, and the steps that work them out
// from the five measure texts. Each step converts the texts it needs as it runs, so a
// text that is no integer stops the calculation at the first step that reads it.
namespace trikolan {

struct SockPlan {
    std::int32_t Stitches = 0;
    std::int32_t LegRows = 0;
    std::int32_t HeelStitches = 0;
    std::int32_t HeelRows = 0;
    std::int32_t CapMiddle = 0;
    std::int32_t CapOuter = 0;
    std::int32_t GussetPickUp = 0;
    std::int32_t GussetRows = 0;
    std::int32_t FootRows = 0;
    std::int32_t ToeRows = 0;
    std::int32_t MidFootRows = 0;
    std::int32_t GussetStitches = 0;
    std::int32_t GussetDecreases = 0;
    std::string ToePattern;

    bool operator==(const SockPlan&) const = default;
};

// The texts of the measure fields, numbered as the window numbers them.
struct MeasureTexts {
    std::string_view Edit1; // stitches per 10 cm
    std::string_view Edit2; // rows per 10 cm
    std::string_view Edit3; // circumference at the instep, cm
    std::string_view Edit4; // height of the leg, cm
    std::string_view Edit5; // full length of the foot, cm
};

void ResetPlan(SockPlan& plan);
void CalcStitches(SockPlan& plan, std::string_view edit1, std::string_view edit3);
void CalcLegRows(SockPlan& plan, std::string_view edit2, std::string_view edit4);
void CalcHeelStitches(SockPlan& plan);
void CalcHeelRows(SockPlan& plan);
void CalcHeelCap(SockPlan& plan);
void CalcGussetPickUp(SockPlan& plan);
void CalcFoot(SockPlan& plan, std::string_view edit2, std::string_view edit5);

// Reset and the seven steps in their fixed order. Throws ConversionError for the first
// text, in the order Edit1, Edit3, Edit2, Edit4, Edit5, that is no integer; the plan
// then keeps what the finished steps wrote.
void Calculate(SockPlan& plan, const MeasureTexts& texts);

} // namespace trikolan
