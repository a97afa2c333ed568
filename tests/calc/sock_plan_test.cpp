/*
 * Runs the whole calculation on tables of five measure texts and compares the resulting plan as
 * one value, including runs that a bad text stops halfway. Measures owns the texts and lends them
 * to Calculate as views; Calculated wraps that call around a fresh plan for texts that must
 * convert. Runs that must fail start from an already filled plan instead, so that both the
 * clearing and the partial result show. Toe patterns are looked up in ToeTable, while the numbers
 * are spelled out in the rows.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "trikolan/MeasureText.h"
#include "trikolan/Measures.h"
#include "trikolan/SockPlan.h"
#include "trikolan/ToeTable.h"

namespace trikolan {
namespace {

// Owns the texts as strings, so a table row can keep them for the whole run, which the views in
// MeasureTexts cannot do. A member left out of an initializer would be an empty text, which fails
// to convert.
struct Measures {
    std::string Edit1, Edit2, Edit3, Edit4, Edit5;

    // The views point into this object and are good only while it lives unchanged. Called on a
    // temporary, the result may be used within the same statement but not stored.
    MeasureTexts Texts() const { return {Edit1, Edit2, Edit3, Edit4, Edit5}; }
};

// A stitch count without a row gives a text no plan can hold, so the comparison fails.
std::string PatternFor(std::int32_t stitches) {
    // Only an exact count matches, never the nearest row: 60 finds a pattern of 23 letters, 62
    // finds nothing.
    const ToeRow* row = FindToeRow(stitches);
    // The conversion has to be written out, since a string_view does not turn into a std::string
    // by itself.
    return row ? std::string(row->ToePattern) : "no toe row for " + std::to_string(stitches);
}

// Starts from a plan of zeros with an empty pattern. A text that is no integer throws out of here,
// and no caller in these tests catches it at that point, so only texts that convert belong here.
SockPlan Calculated(const Measures& measures) {
    SockPlan plan;
    Calculate(plan, measures.Texts());
    return plan;
}

// One table row: texts in, whole plan out. The name also becomes part of the test's name, so it
// must be unique in its suite and consist of letters, digits and underscores, as GoogleTest
// demands.
struct WorkedPlan {
    const char* name;
    Measures measures;
    // Compared as a whole, so a field left out of a row's initializer is expected to be 0, or
    // empty for the pattern.
    SockPlan expected;

    // GoogleTest finds this friend by argument-dependent lookup. Without it a failing row would be
    // shown as raw bytes instead of its name.
    friend void PrintTo(const WorkedPlan& plan, std::ostream* out) { *out << plan.name; }
};

// Holds no state; it ties the test body to its rows. Each row runs as a test of its own, so one
// that fails does not stop the others.
class WorkedPlans : public testing::TestWithParam<WorkedPlan> {};

// Signs matter in some rows. The stitch count is lowered, not cut towards zero: -22 * 28 = -616
// gives -61, then -64. The third of the heel is cut: -32 / 3 gives -10 for the outer needles and
// leaves -12 for the middle one. A foot too short for its parts stays negative: 30 - 15 - 23 - 10
// = -18.
TEST_P(WorkedPlans, GiveTheExpectedPlan) {
    // The defaulted comparison covers each field of SockPlan, one added later included, and the
    // pattern down to its spaces.
    EXPECT_EQ(Calculated(GetParam().measures), GetParam().expected);
}

// The defaults show how the numbers hang together. 22 * 28 = 616, a tenth is 61, lowered to a
// multiple of 4 it is 60 stitches. Half, 30, make the heel, with 2 fewer rows, 28. The cap splits
// 30 into 10, 10 and 10. The gusset has 30 + 2 * 15 + 10 = 70 stitches, 10 above 60, so 5
// decreases and 3 * 5 = 15 rows. Of 75 foot rows, gusset, toe and outer cap take 15 + 23 + 10,
// leaving 27.
INSTANTIATE_TEST_SUITE_P(
    Sock, WorkedPlans,
    testing::Values(
        WorkedPlan{"defaults",
                   {.Edit1 = "22", .Edit2 = "30", .Edit3 = "28", .Edit4 = "15", .Edit5 = "25"},
                   SockPlan{.Stitches = 60,
                            .LegRows = 45,
                            .HeelStitches = 30,
                            .HeelRows = 28,
                            .CapMiddle = 10,
                            .CapOuter = 10,
                            .GussetPickUp = 15,
                            .GussetRows = 15,
                            .FootRows = 75,
                            .ToeRows = 23,
                            .MidFootRows = 27,
                            .GussetStitches = 70,
                            .GussetDecreases = 5,
                            .ToePattern = PatternFor(60)}},
        WorkedPlan{"all_lowest_accepted",
                   {.Edit1 = "10", .Edit2 = "10", .Edit3 = "15", .Edit4 = "5", .Edit5 = "5"},
                   SockPlan{.Stitches = 12,
                            .LegRows = 5,
                            .HeelStitches = 6,
                            .HeelRows = 4,
                            .CapMiddle = 2,
                            .CapOuter = 2,
                            .GussetPickUp = 3,
                            .GussetRows = 3,
                            .FootRows = 5,
                            .ToeRows = 0,
                            .MidFootRows = 0,
                            .GussetStitches = 14,
                            .GussetDecreases = 1,
                            .ToePattern = ""}},
        WorkedPlan{"all_highest_accepted",
                   {.Edit1 = "40", .Edit2 = "60", .Edit3 = "36", .Edit4 = "50", .Edit5 = "40"},
                   SockPlan{.Stitches = 144,
                            .LegRows = 300,
                            .HeelStitches = 72,
                            .HeelRows = 70,
                            .CapMiddle = 24,
                            .CapOuter = 24,
                            .GussetPickUp = 36,
                            .GussetRows = 36,
                            .FootRows = 240,
                            .ToeRows = 0,
                            .MidFootRows = 180,
                            .GussetStitches = 168,
                            .GussetDecreases = 12,
                            .ToePattern = ""}},
        WorkedPlan{"quotient_already_multiple_of_4",
                   {.Edit1 = "20", .Edit2 = "28", .Edit3 = "24", .Edit4 = "18", .Edit5 = "24"},
                   SockPlan{.Stitches = 48,
                            .LegRows = 50,
                            .HeelStitches = 24,
                            .HeelRows = 22,
                            .CapMiddle = 8,
                            .CapOuter = 8,
                            .GussetPickUp = 12,
                            .GussetRows = 12,
                            .FootRows = 67,
                            .ToeRows = 16,
                            .MidFootRows = 31,
                            .GussetStitches = 56,
                            .GussetDecreases = 4,
                            .ToePattern = PatternFor(48)}},
        WorkedPlan{"middle_needle_takes_remainder",
                   {.Edit1 = "14", .Edit2 = "20", .Edit3 = "30", .Edit4 = "14", .Edit5 = "26"},
                   SockPlan{.Stitches = 40,
                            .LegRows = 28,
                            .HeelStitches = 20,
                            .HeelRows = 18,
                            .CapMiddle = 8,
                            .CapOuter = 6,
                            .GussetPickUp = 10,
                            .GussetRows = 12,
                            .FootRows = 52,
                            .ToeRows = 11,
                            .MidFootRows = 23,
                            .GussetStitches = 48,
                            .GussetDecreases = 4,
                            .ToePattern = PatternFor(40)}},
        WorkedPlan{"largest_toe",
                   {.Edit1 = "25", .Edit2 = "33", .Edit3 = "31", .Edit4 = "17", .Edit5 = "27"},
                   SockPlan{.Stitches = 76,
                            .LegRows = 56,
                            .HeelStitches = 38,
                            .HeelRows = 36,
                            .CapMiddle = 14,
                            .CapOuter = 12,
                            .GussetPickUp = 19,
                            .GussetRows = 21,
                            .FootRows = 89,
                            .ToeRows = 28,
                            .MidFootRows = 28,
                            .GussetStitches = 90,
                            .GussetDecreases = 7,
                            .ToePattern = PatternFor(76)}},
        WorkedPlan{"too_few_stitches_for_a_toe",
                   {.Edit1 = "14", .Edit2 = "20", .Edit3 = "20", .Edit4 = "15", .Edit5 = "25"},
                   SockPlan{.Stitches = 28,
                            .LegRows = 30,
                            .HeelStitches = 14,
                            .HeelRows = 12,
                            .CapMiddle = 6,
                            .CapOuter = 4,
                            .GussetPickUp = 7,
                            .GussetRows = 9,
                            .FootRows = 50,
                            .ToeRows = 0,
                            .MidFootRows = 37,
                            .GussetStitches = 34,
                            .GussetDecreases = 3,
                            .ToePattern = ""}},
        WorkedPlan{"too_many_stitches_for_a_toe",
                   {.Edit1 = "32", .Edit2 = "40", .Edit3 = "28", .Edit4 = "15", .Edit5 = "25"},
                   SockPlan{.Stitches = 88,
                            .LegRows = 60,
                            .HeelStitches = 44,
                            .HeelRows = 42,
                            .CapMiddle = 16,
                            .CapOuter = 14,
                            .GussetPickUp = 22,
                            .GussetRows = 24,
                            .FootRows = 100,
                            .ToeRows = 0,
                            .MidFootRows = 62,
                            .GussetStitches = 104,
                            .GussetDecreases = 8,
                            .ToePattern = ""}},
        WorkedPlan{"short_foot_goes_negative",
                   {.Edit1 = "22", .Edit2 = "30", .Edit3 = "28", .Edit4 = "15", .Edit5 = "10"},
                   SockPlan{.Stitches = 60,
                            .LegRows = 45,
                            .HeelStitches = 30,
                            .HeelRows = 28,
                            .CapMiddle = 10,
                            .CapOuter = 10,
                            .GussetPickUp = 15,
                            .GussetRows = 15,
                            .FootRows = 30,
                            .ToeRows = 23,
                            .MidFootRows = -18,
                            .GussetStitches = 70,
                            .GussetDecreases = 5,
                            .ToePattern = PatternFor(60)}},
        WorkedPlan{"smallest_toe",
                   {.Edit1 = "16", .Edit2 = "10", .Edit3 = "20", .Edit4 = "5", .Edit5 = "5"},
                   SockPlan{.Stitches = 32,
                            .LegRows = 5,
                            .HeelStitches = 16,
                            .HeelRows = 14,
                            .CapMiddle = 6,
                            .CapOuter = 5,
                            .GussetPickUp = 8,
                            .GussetRows = 9,
                            .FootRows = 5,
                            .ToeRows = 8,
                            .MidFootRows = -17,
                            .GussetStitches = 38,
                            .GussetDecreases = 3,
                            .ToePattern = PatternFor(32)}},
        WorkedPlan{"negative_quotient_lowered_away_from_zero",
                   {.Edit1 = "-22", .Edit2 = "30", .Edit3 = "28", .Edit4 = "15", .Edit5 = "25"},
                   SockPlan{.Stitches = -64,
                            .LegRows = 45,
                            .HeelStitches = -32,
                            .HeelRows = -34,
                            .CapMiddle = -12,
                            .CapOuter = -10,
                            .GussetPickUp = -16,
                            .GussetRows = -18,
                            .FootRows = 75,
                            .ToeRows = 0,
                            .MidFootRows = 103,
                            .GussetStitches = -76,
                            .GussetDecreases = -6,
                            .ToePattern = ""}},
        WorkedPlan{"leading_zeros_and_blanks",
                   {.Edit1 = "0022", .Edit2 = " 30", .Edit3 = "$1C", .Edit4 = "0x0F", .Edit5 = "  025"},
                   SockPlan{.Stitches = 60,
                            .LegRows = 45,
                            .HeelStitches = 30,
                            .HeelRows = 28,
                            .CapMiddle = 10,
                            .CapOuter = 10,
                            .GussetPickUp = 15,
                            .GussetRows = 15,
                            .FootRows = 75,
                            .ToeRows = 23,
                            .MidFootRows = 27,
                            .GussetStitches = 70,
                            .GussetDecreases = 5,
                            .ToePattern = PatternFor(60)}},
        // Products beyond 32 bits wrap before the division: 100000 * 100000 = 10^10,
        // less 2 * 2^32, is 1410065408; 300000 * 99999 wraps to -65071072.
        WorkedPlan{
            "pasted_six_digit_measures_wrap",
            {.Edit1 = "100000", .Edit2 = "300000", .Edit3 = "100000", .Edit4 = "99999", .Edit5 = "77777"},
            SockPlan{.Stitches = 141006540,
                     .LegRows = -6507107,
                     .HeelStitches = 70503270,
                     .HeelRows = 70503268,
                     .CapMiddle = 23501090,
                     .CapOuter = 23501090,
                     .GussetPickUp = 35251635,
                     .GussetRows = 35251635,
                     .FootRows = 185826352,
                     .ToeRows = 0,
                     .MidFootRows = 127073627,
                     .GussetStitches = 164507630,
                     .GussetDecreases = 11750545,
                     .ToePattern = ""}},
        // 65536 * 32768 = 2^31 wraps to INT32_MIN; a tenth of it, truncated, is a multiple of 4.
        WorkedPlan{"product_of_2_pow_31_wraps_to_min",
                   {.Edit1 = "65536", .Edit2 = "10", .Edit3 = "32768", .Edit4 = "5", .Edit5 = "5"},
                   SockPlan{.Stitches = -214748364,
                            .LegRows = 5,
                            .HeelStitches = -107374182,
                            .HeelRows = -107374184,
                            .CapMiddle = -35791394,
                            .CapOuter = -35791394,
                            .GussetPickUp = -53687091,
                            .GussetRows = -53687091,
                            .FootRows = 5,
                            .ToeRows = 0,
                            .MidFootRows = 89478490,
                            .GussetStitches = -250539758,
                            .GussetDecreases = -17895697,
                            .ToePattern = ""}},
        // (2^31 - 1)^2 = 1 modulo 2^32.
        WorkedPlan{"largest_values_square_to_one",
                   {.Edit1 = "2147483647",
                    .Edit2 = "2147483647",
                    .Edit3 = "2147483647",
                    .Edit4 = "2147483647",
                    .Edit5 = "2147483647"},
                   SockPlan{.Stitches = 0,
                            .LegRows = 0,
                            .HeelStitches = 0,
                            .HeelRows = -2,
                            .CapMiddle = 0,
                            .CapOuter = 0,
                            .GussetPickUp = 0,
                            .GussetRows = 0,
                            .FootRows = 0,
                            .ToeRows = 0,
                            .MidFootRows = 0,
                            .GussetStitches = 0,
                            .GussetDecreases = 0,
                            .ToePattern = ""}}),
    [](const auto& row) { return std::string(row.param.name); });

// The order of the two runs matters. The defaults give 60 stitches and a toe of 23 rows; the
// second texts give 14 * 20 / 10 = 28 stitches, for which the table has no toe. A toe left over
// from the first run would therefore show, whereas in the opposite order the second toe would
// cover it up.
TEST(Calculate, DependsOnlyOnTheCurrentTexts) {
    SockPlan plan;
    Calculate(plan, DefaultTexts);
    Calculate(plan,
              Measures{.Edit1 = "14", .Edit2 = "20", .Edit3 = "20", .Edit4 = "15", .Edit5 = "25"}.Texts());
    // A reused plan and a fresh one must agree in all fields, so nothing else of the first run may
    // survive either, such as its 45 leg rows against 30 here.
    EXPECT_EQ(plan, Calculated({.Edit1 = "14", .Edit2 = "20", .Edit3 = "20", .Edit4 = "15", .Edit5 = "25"}));
    // Agreement alone would also hold if both plans had the same stray toe, so the empty one is
    // pinned here.
    EXPECT_EQ(plan.ToeRows, 0);
    EXPECT_EQ(plan.ToePattern, "");
}

// A failing run names the first text that is no integer, in the order the steps read
// them, and leaves the plan with what the finished steps wrote.
struct FailingRun {
    const char* name;
    Measures measures;
    // The offending text itself, not the name of its field. Rows with several bad texts therefore
    // give the first one a content of its own, such as an empty Edit1 beside abc in Edit3; equal
    // texts would not show which was read first.
    std::string namedText;
    SockPlan planAfter;

    friend void PrintTo(const FailingRun& run, std::ostream* out) { *out << run.name; }
};

class FailingRuns : public testing::TestWithParam<FailingRun> {};

TEST_P(FailingRuns, NameTheFirstFailingTextAndKeepFinishedSteps) {
    const FailingRun& run = GetParam();
    // 25 * 31 = 775 gives 77, then 76 stitches, and these texts together fill all the numbers with
    // nonzero values and the pattern with a toe. A field that the failing run neither clears nor
    // writes thus shows in the last comparison; on a blank plan it would pass unnoticed.
    SockPlan plan = Calculated({.Edit1 = "25", .Edit2 = "33", .Edit3 = "31", .Edit4 = "17", .Edit5 = "27"});
    // Only ConversionError is caught; an exception of another type travels on to GoogleTest, which
    // reports it as a failure.
    try {
        Calculate(plan, run.measures.Texts());
        // FAIL also leaves the test body, so the comparison at the end is not made on a plan that
        // ran to completion.
        FAIL() << "calculation did not fail";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Text(), run.namedText);
    }
    // The plan was passed by reference, so it can still be read after the throw. When Edit1 or
    // Edit3 is bad, it must be blank: the reset comes before the first conversion.
    EXPECT_EQ(plan, run.planAfter);
}

// The rows follow the reading order Edit1, Edit3, Edit2, Edit4, Edit5. 2147483648 is one more than
// a signed 32-bit number holds; a blank inside or after the digits fails, although leading ones
// are accepted. In the last row the heel, the cap and the 15 picked-up stitches are kept, but
// GussetRows, GussetStitches and GussetDecreases are still 0, because they are written only once
// Edit5 has been converted.
INSTANTIATE_TEST_SUITE_P(
    Sock, FailingRuns,
    testing::Values(FailingRun{"empty_edit1",
                               {.Edit1 = "", .Edit2 = "30", .Edit3 = "28", .Edit4 = "15", .Edit5 = "25"},
                               "",
                               SockPlan{}},
                    FailingRun{"edit1_named_before_edit3",
                               {.Edit1 = "", .Edit2 = "30", .Edit3 = "abc", .Edit4 = "15", .Edit5 = "25"},
                               "",
                               SockPlan{}},
                    FailingRun{
                        "edit3_named_before_edit2",
                        {.Edit1 = "22", .Edit2 = "x", .Edit3 = "2147483648", .Edit4 = "15", .Edit5 = "25"},
                        "2147483648",
                        SockPlan{}},
                    FailingRun{"edit2_fails_in_the_leg_step",
                               {.Edit1 = "22", .Edit2 = "3 0", .Edit3 = "28", .Edit4 = "", .Edit5 = ""},
                               "3 0",
                               SockPlan{.Stitches = 60, .ToePattern = ""}},
                    FailingRun{"edit4_fails_after_stitches",
                               {.Edit1 = "22", .Edit2 = "30", .Edit3 = "28", .Edit4 = "-", .Edit5 = "25"},
                               "-",
                               SockPlan{.Stitches = 60, .ToePattern = ""}},
                    FailingRun{"edit5_fails_in_the_foot_step",
                               {.Edit1 = "22", .Edit2 = "30", .Edit3 = "28", .Edit4 = "15", .Edit5 = "25 "},
                               "25 ",
                               SockPlan{.Stitches = 60,
                                        .LegRows = 45,
                                        .HeelStitches = 30,
                                        .HeelRows = 28,
                                        .CapMiddle = 10,
                                        .CapOuter = 10,
                                        .GussetPickUp = 15,
                                        .ToePattern = ""}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace trikolan
