#include "trikolan/PageLayout.h"

#include <cmath>
#include <limits>

namespace trikolan {

int LinesPerPage(double printableHeightMm) {
    const double belowFirstLine = printableHeightMm - (FirstLineTopMm + CellHeightMm);
    if (!(belowFirstLine >= 0))
        return 1;
    // Counted in floating point: a height beyond any paper, or infinite, holds more lines
    // than an int can count, and converting such a count is undefined.
    constexpr double mostCountable = std::numeric_limits<int>::max();
    const double lines = std::floor(belowFirstLine / LinePitchMm) + 1;
    return lines < mostCountable ? static_cast<int>(lines) : std::numeric_limits<int>::max();
}

LinePlace PlaceLine(int index, double printableHeightMm) {
    const int perPage = LinesPerPage(printableHeightMm);
    return {index / perPage, LineLeftMm, FirstLineTopMm + LinePitchMm * (index % perPage)};
}

} // namespace trikolan
