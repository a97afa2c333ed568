/*
 * Compares complete plans with results worked out by hand. One suite covers ordinary, extreme,
 * negative and overflowing inputs; another covers texts that fail to convert and the partly filled
 * plan they leave behind. Between them, a plain test reuses one plan to show that nothing survives
 * from an earlier run. Whole plans are compared, so a wrong value in any field fails the case.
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

// Owns the five texts, so that test parameters can be stored and copied.
struct Measures {
    std::string Edit1, Edit2, Edit3, Edit4, Edit5;

    // The result refers to these strings, so this object must outlive its use. A temporary lasts
    // until the end of the full expression, which is enough for a call to Calculate.
    MeasureTexts Texts() const { return {Edit1, Edit2, Edit3, Edit4, Edit5}; }
};

// A stitch count without a row gives a text no plan can hold, so the comparison fails.
std::string PatternFor(std::int32_t stitches) {
    // The pattern is looked up by the expected stitch count, not the calculated one, so a wrong
    // count can't bring its own matching pattern along.
    const ToeRow* row = FindToeRow(stitches);
    return row ? std::string(row->ToePattern) : "no toe row for " + std::to_string(stitches);
}

SockPlan Calculated(const Measures& measures) {
    SockPlan plan;
    Calculate(plan, measures.Texts());
    return plan;
}

// A named input with its expected plan.
struct WorkedPlan {
    // Becomes part of the test's name, so it must be unique in the suite and use just letters,
    // digits and underscores.
    const char* name;
    Measures measures;
    // The initializers run: stitches, leg rows, heel stitches, heel rows, cap middle, cap outer,
    // gusset pick-up, gusset rows, foot rows, toe rows, mid-foot rows, gusset stitches, gusset
    // decreases, toe pattern. This isn't the order of calculation: gusset rows stand before the
    // gusset stitches and decreases they are derived from.
    SockPlan expected;

    // Prints the name alone; GoogleTest would otherwise dump the bytes of the struct.
    friend void PrintTo(const WorkedPlan& plan, std::ostream* out) { *out << plan.name; }
};

class WorkedPlans : public testing::TestWithParam<WorkedPlan> {};

// In the negative case, -616 / 10 gives -61, which is lowered to -64. The heel gets -32, whose
// third is -10 with remainder -2, so the cap is -12 in the middle and -10 outside. With the
// largest inputs the product wraps to 1 and a tenth of it is 0, leaving -2 heel rows as the one
// value that isn't zero.
TEST_P(WorkedPlans, GiveTheExpectedPlan) {
    EXPECT_EQ(Calculated(GetParam().measures), GetParam().expected);
}

// Inputs are Edit1 to Edit5; plans in field order.
INSTANTIATE_TEST_SUITE_P(
    Sock, WorkedPlans,
    testing::Values(WorkedPlan{"defaults",
                               {"22", "30", "28", "15", "25"},
                               SockPlan{60, 45, 30, 28, 10, 10, 15, 15, 75, 23, 27, 70, 5, PatternFor(60)}},
                    WorkedPlan{"all_lowest_accepted",
                               {"10", "10", "15", "5", "5"},
                               SockPlan{12, 5, 6, 4, 2, 2, 3, 3, 5, 0, 0, 14, 1, ""}},
                    WorkedPlan{"all_highest_accepted",
                               {"40", "60", "36", "50", "40"},
                               SockPlan{144, 300, 72, 70, 24, 24, 36, 36, 240, 0, 180, 168, 12, ""}},
                    WorkedPlan{"quotient_already_multiple_of_4",
                               {"20", "28", "24", "18", "24"},
                               SockPlan{48, 50, 24, 22, 8, 8, 12, 12, 67, 16, 31, 56, 4, PatternFor(48)}},
                    WorkedPlan{"middle_needle_takes_remainder",
                               {"14", "20", "30", "14", "26"},
                               SockPlan{40, 28, 20, 18, 8, 6, 10, 12, 52, 11, 23, 48, 4, PatternFor(40)}},
                    WorkedPlan{"largest_toe",
                               {"25", "33", "31", "17", "27"},
                               SockPlan{76, 56, 38, 36, 14, 12, 19, 21, 89, 28, 28, 90, 7, PatternFor(76)}},
                    WorkedPlan{"too_few_stitches_for_a_toe",
                               {"14", "20", "20", "15", "25"},
                               SockPlan{28, 30, 14, 12, 6, 4, 7, 9, 50, 0, 37, 34, 3, ""}},
                    WorkedPlan{"too_many_stitches_for_a_toe",
                               {"32", "40", "28", "15", "25"},
                               SockPlan{88, 60, 44, 42, 16, 14, 22, 24, 100, 0, 62, 104, 8, ""}},
                    WorkedPlan{"short_foot_goes_negative",
                               {"22", "30", "28", "15", "10"},
                               SockPlan{60, 45, 30, 28, 10, 10, 15, 15, 30, 23, -18, 70, 5, PatternFor(60)}},
                    WorkedPlan{"smallest_toe",
                               {"16", "10", "20", "5", "5"},
                               SockPlan{32, 5, 16, 14, 6, 5, 8, 9, 5, 8, -17, 38, 3, PatternFor(32)}},
                    WorkedPlan{"negative_quotient_lowered_away_from_zero",
                               {"-22", "30", "28", "15", "25"},
                               SockPlan{-64, 45, -32, -34, -12, -10, -16, -18, 75, 0, 103, -76, -6, ""}},
                    WorkedPlan{"leading_zeros_and_blanks",
                               {"0022", " 30", "$1C", "0x0F", "  025"},
                               SockPlan{60, 45, 30, 28, 10, 10, 15, 15, 75, 23, 27, 70, 5, PatternFor(60)}},
                    // Products beyond 32 bits wrap before the division: 100000 * 100000 = 10^10,
                    // less 2 * 2^32, is 1410065408; 300000 * 99999 wraps to -65071072.
                    WorkedPlan{"pasted_six_digit_measures_wrap",
                               {"100000", "300000", "100000", "99999", "77777"},
                               SockPlan{141006540, -6507107, 70503270, 70503268, 23501090, 23501090, 35251635,
                                        35251635, 185826352, 0, 127073627, 164507630, 11750545, ""}},
                    // 65536 * 32768 = 2^31 wraps to INT32_MIN; a tenth of it, truncated, is a multiple of 4.
                    WorkedPlan{"product_of_2_pow_31_wraps_to_min",
                               {"65536", "10", "32768", "5", "5"},
                               SockPlan{-214748364, 5, -107374182, -107374184, -35791394, -35791394,
                                        -53687091, -53687091, 5, 0, 89478490, -250539758, -17895697, ""}},
                    // (2^31 - 1)^2 = 1 modulo 2^32.
                    WorkedPlan{"largest_values_square_to_one",
                               {"2147483647", "2147483647", "2147483647", "2147483647", "2147483647"},
                               SockPlan{0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""}}),
    [](const auto& row) { return std::string(row.param.name); });

// The first run finds a toe row for 60 stitches and the second finds none for 28. CalcFoot writes
// the toe fields only on a match, so without the reset the second plan would keep 23 rows and the
// old pattern.
TEST(Calculate, DependsOnlyOnTheCurrentTexts) {
    SockPlan plan;
    Calculate(plan, DefaultTexts);
    Calculate(plan, Measures{"14", "20", "20", "15", "25"}.Texts());
    EXPECT_EQ(plan, Calculated({"14", "20", "20", "15", "25"}));
    // The comparison above covers these two fields already; naming them makes a leftover toe easy
    // to spot in the output.
    EXPECT_EQ(plan.ToeRows, 0);
    EXPECT_EQ(plan.ToePattern, "");
}

// A failing run names the first text that is no integer, in the order the steps read
// them, and leaves the plan with what the finished steps wrote.
struct FailingRun {
    const char* name;
    Measures measures;
    // The offending text itself, not the field's name, since that is what the error carries.
    std::string namedText;
    // Fields of steps that didn't run are zero or empty. A failure in Edit1 or Edit3 gives an
    // empty plan, one in Edit2 or Edit4 leaves the 60 stitches, and one in Edit5 leaves all values
    // up to the gusset pick-up.
    SockPlan planAfter;

    friend void PrintTo(const FailingRun& run, std::ostream* out) { *out << run.name; }
};

class FailingRuns : public testing::TestWithParam<FailingRun> {};

// The order of reading is Edit1, Edit3, Edit2, Edit4, Edit5, because the stitches are calculated
// before the leg rows. That is why the bad Edit3 is named although Edit2 is "x".
TEST_P(FailingRuns, NameTheFirstFailingTextAndKeepFinishedSteps) {
    const FailingRun& run = GetParam();
    // Starts from a plan with every field filled, so an expected empty plan proves that the reset
    // comes before the first conversion.
    SockPlan plan = Calculated({"25", "33", "31", "17", "27"});
    try {
        Calculate(plan, run.measures.Texts());
        FAIL() << "calculation did not fail";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Text(), run.namedText);
    }
    // Declared outside the try block, the plan can still be examined after the exception.
    EXPECT_EQ(plan, run.planAfter);
}

// Several cases hold more than one bad text: with "3 0" in Edit2, the empty Edit4 and Edit5 would
// fail too, but the run ends before reading them.
INSTANTIATE_TEST_SUITE_P(
    Sock, FailingRuns,
    testing::Values(FailingRun{"empty_edit1", {"", "30", "28", "15", "25"}, "", SockPlan{}},
                    FailingRun{"edit1_named_before_edit3", {"", "30", "abc", "15", "25"}, "", SockPlan{}},
                    FailingRun{"edit3_named_before_edit2",
                               {"22", "x", "2147483648", "15", "25"},
                               "2147483648",
                               SockPlan{}},
                    FailingRun{"edit2_fails_in_the_leg_step",
                               {"22", "3 0", "28", "", ""},
                               "3 0",
                               SockPlan{60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""}},
                    FailingRun{"edit4_fails_after_stitches",
                               {"22", "30", "28", "-", "25"},
                               "-",
                               SockPlan{60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ""}},
                    FailingRun{"edit5_fails_in_the_foot_step",
                               {"22", "30", "28", "15", "25 "},
                               "25 ",
                               SockPlan{60, 45, 30, 28, 10, 10, 15, 0, 0, 0, 0, 0, 0, ""}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace trikolan
