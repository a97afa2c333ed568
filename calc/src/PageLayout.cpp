#include "trikolan/PageLayout.h"

#include <cmath>

namespace trikolan {

int LinesPerPage(double printableHeightMm) {
    const double belowFirstLine = printableHeightMm - (FirstLineTopMm + CellHeightMm);
    if (!(belowFirstLine >= 0))
        return 1;
    return static_cast<int>(std::floor(belowFirstLine / LinePitchMm)) + 1;
}

LinePlace PlaceLine(int index, double printableHeightMm) {
    const int perPage = LinesPerPage(printableHeightMm);
    return {index / perPage, LineLeftMm, FirstLineTopMm + LinePitchMm * (index % perPage)};
}

} // namespace trikolan
