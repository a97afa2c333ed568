#pragma once

#include <cstdint>
#include <span>

namespace trikolan::program {

// One size of the program icon: size × size premultiplied 0xAARRGGBB pixels, row by row.
struct IconRendition {
    int size;
    const std::uint32_t* pixels;
};

// Every size the icon comes in, written by the build from app/images/trikolan-<size>.png.
extern const std::span<const IconRendition> IconRenditions;

} // namespace trikolan::program
