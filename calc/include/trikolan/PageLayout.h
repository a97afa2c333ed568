#pragma once

// Where the lines of the instructions go on paper, in millimetres from the top-left
// corner of the printable area: one column, a fixed pitch, a new page for a line that
// would not fit below the last one.
namespace trikolan {

inline constexpr double LineLeftMm = 15.0;
inline constexpr double FirstLineTopMm = 12.0;
inline constexpr double LinePitchMm = 4.0;
inline constexpr double CellHeightMm = 3.5;

struct LinePlace {
    int Page; // from 0
    double LeftMm;
    double TopMm;
};

// How many complete lines a printable area of the given height holds; at least one, so
// that every line has a place, and at most the largest int.
int LinesPerPage(double printableHeightMm);

LinePlace PlaceLine(int index, double printableHeightMm);

} // namespace trikolan
