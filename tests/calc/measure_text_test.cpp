/*
 * Pins down which texts ParseMeasure accepts, what they convert to, and how it reports the rest.
 * Accepted and refused texts are two parameterized suites, so a new syntax case is one more entry
 * in a list. A last test covers the way back from value to text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "trikolan/MeasureText.h"

namespace trikolan {
namespace {

struct Accepted {
    std::string text;
    std::int32_t value;

    // Cuts the text to 24 characters, as one case is more than a thousand zeros long.
    friend void PrintTo(const Accepted& accepted, std::ostream* out) {
        *out << '"' << accepted.text.substr(0, 24) << "\" -> " << accepted.value;
    }
};

class AcceptedText : public testing::TestWithParam<Accepted> {};

// Leading zeros don't count toward the length limits, in decimal or hexadecimal. Hexadecimal texts
// from $80000000 up give negative values.
TEST_P(AcceptedText, ConvertsToItsValue) {
    EXPECT_EQ(ParseMeasure(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(MeasureSyntax, AcceptedText,
                         testing::Values(Accepted{"22", 22}, Accepted{"0", 0}, Accepted{"0022", 22},
                                         Accepted{std::string(1000, '0') + "22", 22}, Accepted{"   22", 22},
                                         Accepted{"+7", 7}, Accepted{"-22", -22}, Accepted{"-0", 0},
                                         Accepted{"2147483647", 2147483647},
                                         Accepted{"-2147483648", INT32_MIN},
                                         Accepted{"000002147483647", 2147483647}, Accepted{"$1F", 31},
                                         Accepted{"x1f", 31}, Accepted{"X10", 16}, Accepted{"0x10", 16},
                                         Accepted{"0XaB", 171}, Accepted{"  $7FFFFFFF", INT32_MAX},
                                         Accepted{"$80000000", INT32_MIN}, Accepted{"$FFFFFFFF", -1},
                                         Accepted{"$0000000000FFFFFFFF", -1}));

class RefusedText : public testing::TestWithParam<std::string> {};

// Blanks are skipped only in front, so "22 " and "\t22" fail. "$100000000" has nine significant
// digits, one too many, and "2147483648" and "-2147483649" each lie one past the 32-bit range.
// Digits outside ASCII are refused as well.
TEST_P(RefusedText, FailsNamingTheText) {
    const std::string& text = GetParam();
    try {
        ParseMeasure(text);
        // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' ist kein gültiger Integerwert");
        EXPECT_EQ(error.Text(), text);
    }
}

// The text with an embedded null is given its length, 3, because a plain literal would end at the
// null. Its literal is split so that the second '2' isn't read as part of the octal escape.
INSTANTIATE_TEST_SUITE_P(MeasureSyntax, RefusedText,
                         testing::Values("", "   ", "22 ", "2 2", "\t22", "+", "-", "+-1", "--1", "-$10",
                                         "+0x10", "$", "x", "0x", "0X", "$G", "0x1g", "$100000000",
                                         "2147483648", "-2147483649", "99999999999", "22.5", "2,5", "1e3",
                                         "٢٢", "２２",
                                         std::string("2\0"
                                                     "2",
                                                     3),
                                         "abc"));

TEST(NumberText, WritesPlainDecimal) {
    EXPECT_EQ(NumberText(0), "0");
    EXPECT_EQ(NumberText(60), "60");
    EXPECT_EQ(NumberText(-18), "-18");
    // The longest output, 11 characters with the minus.
    EXPECT_EQ(NumberText(INT32_MIN), "-2147483648");
    EXPECT_EQ(NumberText(INT32_MAX), "2147483647");
}

} // namespace
} // namespace trikolan
