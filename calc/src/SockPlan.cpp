/*
 * Derives a sock plan from five measure texts, with Calculate fixing the order of the steps. It
 * clears the plan first, and later steps read fields that earlier ones wrote, so they can't be
 * rearranged freely. A text that doesn't convert throws ConversionError out of its step and leaves
 * the results of the finished steps in the plan. Sums and products go through the Wrap helpers, so
 * large inputs wrap around in 32 bits.
 */
#include "trikolan/SockPlan.h"

#include "trikolan/Int32.h"
#include "trikolan/MeasureText.h"
#include "trikolan/ToeTable.h"

namespace trikolan {

namespace {

// Both measures are converted before the product is formed, in the order given.
std::int32_t TenthOfProduct(std::string_view first, std::string_view second) {
    const std::int32_t a = ParseMeasure(first);
    const std::int32_t b = ParseMeasure(second);
    // Division truncates toward zero: 22 * 28 = 616 gives 61.
    return WrapMul(a, b) / 10;
}

} // namespace

void ResetPlan(SockPlan& plan) {
    std::string pattern = std::move(plan.ToePattern);
    pattern.clear(); // keeps its storage for the next pattern
    plan = SockPlan{};
    plan.ToePattern = std::move(pattern);
}

void CalcStitches(SockPlan& plan, std::string_view edit1, std::string_view edit3) {
    plan.Stitches = TenthOfProduct(edit1, edit3);
    // Down to the next multiple of 4, away from zero when negative; INT32_MIN is one.
    while (plan.Stitches % 4 != 0)
        plan.Stitches = WrapSub(plan.Stitches, 1);
}

void CalcLegRows(SockPlan& plan, std::string_view edit2, std::string_view edit4) {
    plan.LegRows = TenthOfProduct(edit2, edit4);
}

void CalcHeelStitches(SockPlan& plan) {
    plan.HeelStitches = plan.Stitches / 2;
}

void CalcHeelRows(SockPlan& plan) {
    plan.HeelRows = WrapSub(plan.HeelStitches, 2);
}

void CalcHeelCap(SockPlan& plan) {
    // The middle needle takes the remainder: 20 heel stitches give 6 + 2 = 8 here and 6 on each
    // outer needle.
    plan.CapMiddle = plan.HeelStitches / 3 + plan.HeelStitches % 3;
    plan.CapOuter = plan.HeelStitches / 3;
}

void CalcGussetPickUp(SockPlan& plan) {
    plan.GussetPickUp = plan.HeelRows / 2 + 1;
}

void CalcFoot(SockPlan& plan, std::string_view edit2, std::string_view edit5) {
    plan.FootRows = TenthOfProduct(edit2, edit5);
    // For the default measures: 60 - 30 + 10 + 2 * 15 = 70, hence 5 decreases and 15 rows.
    plan.GussetStitches = WrapAdd(WrapAdd(WrapSub(plan.Stitches, plan.HeelStitches), plan.CapMiddle),
                                  WrapMul(2, plan.GussetPickUp));
    plan.GussetDecreases = WrapSub(plan.GussetStitches, plan.Stitches) / 2;
    plan.GussetRows = WrapMul(3, plan.GussetDecreases);
    // Without a matching row both toe fields keep what they held, which is 0 and empty after
    // ResetPlan.
    if (const ToeRow* toe = FindToeRow(plan.Stitches)) {
        plan.ToeRows = toe->ToeRows;
        plan.ToePattern = toe->ToePattern;
    }
    // Goes negative when the foot is short: 30 - 10 - 15 - 23 = -18.
    plan.MidFootRows = WrapSub(WrapSub(WrapSub(plan.FootRows, plan.CapOuter), plan.GussetRows), plan.ToeRows);
}

void Calculate(SockPlan& plan, const MeasureTexts& texts) {
    ResetPlan(plan);
    CalcStitches(plan, texts.Edit1, texts.Edit3);
    CalcLegRows(plan, texts.Edit2, texts.Edit4);
    CalcHeelStitches(plan);
    CalcHeelRows(plan);
    CalcHeelCap(plan);
    CalcGussetPickUp(plan);
    CalcFoot(plan, texts.Edit2, texts.Edit5);
}

} // namespace trikolan
