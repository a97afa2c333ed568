/*
 * Checks the range warnings and the filter for typed characters. The parameterized suite probes
 * RangeWarning at and around each field's bounds, and plain tests pin some warning texts and the
 * failure on text that isn't an integer. The two rules are tested apart because text can reach the
 * range check that the typing filter would refuse, such as "-22".
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "trikolan/InputRules.h"
#include "trikolan/MeasureText.h"

namespace trikolan {
namespace {

// One field and text with the expected outcome. The bounds are inclusive, so "10" and "40" pass
// for Edit1 while "9" and "41" warn.
struct RangeCase {
    const char* field;
    std::string text;
    bool warned;

    friend void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.field << " \"" << c.text << '"'; }
};

class Ranges : public testing::TestWithParam<RangeCase> {};

// Two cases use names the table lacks, "edit1" and "Edit6", with texts that don't convert. They
// pass only if the name is looked up first, with case respected, and the text is left alone; a
// conversion would throw and fail the test.
TEST_P(Ranges, WarnOutsideTheBounds) {
    const RangeCase& c = GetParam();
    const auto warning = RangeWarning(c.field, c.text);
    EXPECT_EQ(warning.has_value(), c.warned) << c.field << " '" << c.text << "'";
}

// For each field: one below its lowest value, the two bounds, one above.
INSTANTIATE_TEST_SUITE_P(Bounds, Ranges,
                         testing::Values(RangeCase{"Edit1", "9", true}, RangeCase{"Edit1", "10", false},
                                         RangeCase{"Edit1", "40", false}, RangeCase{"Edit1", "41", true},
                                         RangeCase{"Edit2", "9", true}, RangeCase{"Edit2", "10", false},
                                         RangeCase{"Edit2", "60", false}, RangeCase{"Edit2", "61", true},
                                         RangeCase{"Edit3", "14", true}, RangeCase{"Edit3", "15", false},
                                         RangeCase{"Edit3", "36", false}, RangeCase{"Edit3", "37", true},
                                         RangeCase{"Edit4", "4", true}, RangeCase{"Edit4", "5", false},
                                         RangeCase{"Edit4", "50", false}, RangeCase{"Edit4", "51", true},
                                         RangeCase{"Edit5", "4", true}, RangeCase{"Edit5", "5", false},
                                         RangeCase{"Edit5", "40", false}, RangeCase{"Edit5", "41", true},
                                         RangeCase{"Edit1", "0", true}, RangeCase{"Edit1", "0022", false},
                                         RangeCase{"Edit2", "2147483647", true},
                                         RangeCase{"Edit3", "-22", true}, RangeCase{"edit1", "", false},
                                         RangeCase{"Edit6", "x", false}));

// Compares whole warnings, since the cases above only check whether there is one.
TEST(Ranges, NameTheRangeInTheWarning) {
    EXPECT_EQ(RangeWarning("Edit1", "9"), "Was is denn das für ne Eingabe ... (10 bis 40, bitte)");
    EXPECT_EQ(RangeWarning("Edit4", "51"), "Was is denn das für ne Eingabe ... (5 bis 50, bitte)");
    EXPECT_EQ(RangeWarning("Edit5", "41"), "Was is denn das für ne Eingabe ... (5 bis 40, bitte)");
}

TEST(Ranges, TextThatIsNoIntegerFailsTheConversion) {
    // The second text is one above INT32_MAX. None of the three may come back as a mere warning:
    // the caller has to see the exception.
    for (const std::string text : {"", "2147483648", "abc"})
        EXPECT_THROW(RangeWarning("Edit2", text), ConversionError) << text;
}

TEST(TypedCharacters, OnlyDigitsAndBackspacePass) {
    for (char32_t c : {U'0', U'5', U'9', U'\b'})
        EXPECT_TRUE(AcceptsTypedCharacter(c));
    // '/' and ':' sit directly before '0' and after '9' in ASCII, so they catch a bound that is
    // off by one. The last two are digits in Unicode but not ASCII ones. The cast prints a failing
    // character as its code point.
    for (char32_t c :
         {U'a', U' ', U'-', U'+', U',', U'.', U'\r', U'\x1b', U'\t', U'\0', U'/', U':', U'٢', U'²'})
        EXPECT_FALSE(AcceptsTypedCharacter(c)) << static_cast<std::uint32_t>(c);
}

} // namespace
} // namespace trikolan
