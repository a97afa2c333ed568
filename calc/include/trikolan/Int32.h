#pragma once

#include <cstdint>

// Sock arithmetic is 32-bit two's complement that wraps without an error, even for
// absurd pasted measures. Signed overflow is undefined in C++, so the wrap goes
// through unsigned arithmetic, whose conversion back is exact since C++20.
namespace trikolan {

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace trikolan
