#include <gtest/gtest.h>

#include <limits>

#include "trikolan/PageLayout.h"

namespace trikolan {
namespace {

TEST(PageLayout, LinesPerPageFollowTheCellAndPitch) {
    EXPECT_EQ(LinesPerPage(297.0), 71); // all of an A4 sheet printable
    EXPECT_EQ(LinesPerPage(287.0), 68); // 5 mm lost at top and bottom
    EXPECT_EQ(LinesPerPage(15.5), 1);   // exactly the first line
    EXPECT_EQ(LinesPerPage(19.49), 1);
    EXPECT_EQ(LinesPerPage(19.5), 2);
    EXPECT_EQ(LinesPerPage(3.0), 1); // too small for any line: still one a page
}

TEST(PageLayout, AHeightBeyondAnyCountHoldsAsManyLinesAsAnIntCounts) {
    constexpr int most = std::numeric_limits<int>::max();
    EXPECT_EQ(LinesPerPage(1e10), most);
    EXPECT_EQ(LinesPerPage(std::numeric_limits<double>::infinity()), most);
    EXPECT_EQ(LinesPerPage(std::numeric_limits<double>::max()), most);
    EXPECT_EQ(LinesPerPage(15.5 + 4.0 * (most - 2)), most - 1); // the last count below the clamp
    EXPECT_EQ(LinesPerPage(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(PlaceLine(most - 1, 1e10).Page, 0);
    EXPECT_DOUBLE_EQ(PlaceLine(40, std::numeric_limits<double>::infinity()).TopMm, 172.0);
}

TEST(PageLayout, FortyOneInstructionLinesFillOnePage) {
    const LinePlace first = PlaceLine(0, 297.0);
    EXPECT_EQ(first.Page, 0);
    EXPECT_DOUBLE_EQ(first.LeftMm, 15.0);
    EXPECT_DOUBLE_EQ(first.TopMm, 12.0);
    const LinePlace last = PlaceLine(40, 297.0);
    EXPECT_EQ(last.Page, 0);
    EXPECT_DOUBLE_EQ(last.TopMm, 172.0);
}

TEST(PageLayout, ALineThatDoesNotFitStartsTheNextPageAtTheTop) {
    EXPECT_EQ(PlaceLine(70, 297.0).Page, 0);
    EXPECT_DOUBLE_EQ(PlaceLine(70, 297.0).TopMm, 292.0);
    const LinePlace overflow = PlaceLine(71, 297.0);
    EXPECT_EQ(overflow.Page, 1);
    EXPECT_DOUBLE_EQ(overflow.TopMm, 12.0);
    EXPECT_EQ(PlaceLine(143, 297.0).Page, 2);
}

} // namespace
} // namespace trikolan
