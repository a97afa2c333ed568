#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Conversions between a measure field's text (UTF-8) and its signed 32-bit value.
namespace trikolan {

// A text that is no integer in the measure syntax. Message() is what the user sees; it
// keeps the whole text, a NUL character included, which what() cannot.
class ConversionError : public std::exception {
public:
    explicit ConversionError(std::string_view text);

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& Message() const noexcept { return m_message; }
    const std::string& Text() const noexcept { return m_text; }

private:
    std::string m_text;
    std::string m_message;
};

// Accepts, after leading spaces, either an optional sign and decimal digits within the
// 32-bit range, or an unsigned hexadecimal pattern of at most 32 bits introduced by
// "$", "x", "X", "0x" or "0X". Nothing may follow. Throws ConversionError otherwise.
std::int32_t ParseMeasure(std::string_view text);

// Decimal digits, a leading hyphen-minus when negative; no padding or grouping.
std::string NumberText(std::int32_t value);

} // namespace trikolan
