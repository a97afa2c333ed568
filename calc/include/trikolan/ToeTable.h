#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The band toe for the stitch counts it is worked out for: one letter a row,
// "X" a row with decreases, "I" a plain row.
namespace trikolan {

struct ToeRow {
    std::int32_t Stitches;
    std::int32_t ToeRows;
    std::string_view ToePattern;
};

inline constexpr std::array<ToeRow, 12> ToeTable{{
    {32, 8, "X I X I X X X X"},
    {36, 10, "X I X I X I X X X X"},
    {40, 11, "X I X I X I X X X X X"},
    {44, 13, "X I X I X I X I X X X X X"},
    {48, 16, "X I I X I X I X I X I X X X X X"},
    {52, 17, "X I I X I X I X I X I X X X X X X"},
    {56, 18, "X I I X I X I X I X I X X X X X X X"},
    {60, 23, "X I I I X I I X I I X I X I X I X X X X X X X"},
    {64, 24, "X I I I X I I X I I X I X I X I X X X X X X X X"},
    {68, 26, "X I I I X I I X I I X I X I X I X I X X X X X X X X"},
    {72, 27, "X I I I X I I X I I X I X I X I X I X X X X X X X X X"},
    {76, 28, "X I I I X I I X I I X I X I X I X I X X X X X X X X X X"},
}};

// The row for a stitch count, or nullptr where the table has none.
constexpr const ToeRow* FindToeRow(std::int32_t stitches) {
    for (const ToeRow& row : ToeTable)
        if (row.Stitches == stitches)
            return &row;
    return nullptr;
}

} // namespace trikolan
