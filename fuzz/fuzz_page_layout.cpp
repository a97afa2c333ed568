#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "trikolan/PageLayout.h"

namespace {

template <typename T> T Take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t taken = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, taken);
    data += taken;
    size -= taken;
    return value;
}

// The lines of a page lie in one column at the pitch, the last one inside the printable
// area unless the page holds only one or more than an int counts.
void CheckPage(double heightMm, int perPage) {
    if (perPage < 1)
        std::abort();
    const double lastBottom =
        trikolan::FirstLineTopMm + trikolan::LinePitchMm * (perPage - 1) + trikolan::CellHeightMm;
    if (perPage > 1 && perPage < std::numeric_limits<int>::max() &&
        lastBottom > heightMm + 1e-6 * std::fabs(heightMm))
        std::abort();
}

} // namespace

// Any printable height, as the bits of a double, and any line index from 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const double heightMm = Take<double>(data, size);
    const int index = static_cast<int>(Take<std::uint32_t>(data, size) >> 1);
    const int perPage = trikolan::LinesPerPage(heightMm);
    CheckPage(heightMm, perPage);
    const trikolan::LinePlace place = trikolan::PlaceLine(index, heightMm);
    const int row = index % perPage;
    if (place.Page != index / perPage || place.LeftMm != trikolan::LineLeftMm ||
        place.TopMm != trikolan::FirstLineTopMm + trikolan::LinePitchMm * row)
        std::abort();
    return 0;
}
