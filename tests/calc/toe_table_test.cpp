/*
 * Checks the toe table by its own arithmetic instead of a second copy of the patterns: length,
 * alphabet, ends and number of X must follow from each row's stitch and row counts. The lookup
 * must give null for stitch counts off the table's grid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "trikolan/ToeTable.h"

namespace trikolan {
namespace {

// A typo in one of the twelve patterns would knit a wrong toe; these properties catch it.
TEST(ToeTable, EveryPatternFitsItsStitchCount) {
    std::int32_t expectedStitches = 32;
    for (const ToeRow& row : ToeTable) {
        SCOPED_TRACE(row.Stitches);
        EXPECT_EQ(row.Stitches, expectedStitches);
        expectedStitches += 4;

        const std::string pattern(row.ToePattern);
        ASSERT_EQ(pattern.size(), static_cast<std::size_t>(2 * row.ToeRows - 1));
        for (std::size_t i = 0; i < pattern.size(); ++i)
            EXPECT_TRUE(i % 2 == 1 ? pattern[i] == ' ' : pattern[i] == 'X' || pattern[i] == 'I') << i;
        EXPECT_EQ(pattern.front(), 'X');
        EXPECT_EQ(pattern.back(), 'X');
        // For 60 stitches and 23 toe rows this asks for 60 / 4 - 2 = 13 X.
        EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'X'), row.Stitches / 4 - 2);
    }
}

TEST(ToeTable, HasRowsOnlyForMultiplesOf4From32To76) {
    for (std::int32_t stitches : {INT32_MIN, -32, 0, 12, 28, 33, 74, 80, 144, INT32_MAX})
        EXPECT_EQ(FindToeRow(stitches), nullptr) << stitches;
    ASSERT_NE(FindToeRow(60), nullptr);
    EXPECT_EQ(FindToeRow(60)->ToeRows, 23);
}

} // namespace
} // namespace trikolan
