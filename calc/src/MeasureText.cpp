/*
 * Converts measure texts to 32-bit integers and back. ParseMeasure skips leading blanks,
 * ParseTrimmed picks hexadecimal or decimal by prefix, and the two parsers report failure as an
 * empty optional. ParseMeasure alone turns that into a ConversionError, which carries the text as
 * it was given, blanks included.
 */
#include "trikolan/MeasureText.h"

#include <charconv>
#include <optional>

namespace trikolan {

namespace {

std::string ConversionMessage(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' ist kein gültiger Integerwert";
    return message;
}

std::optional<unsigned> HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading zeros are dropped first so that any number of them is accepted.
std::string_view WithoutLeadingZeros(std::string_view digits) {
    // Needs at least one digit, which both callers check first. All zeros keep the last one, so
    // "000" becomes "0" and not an empty text.
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? digits.substr(digits.size() - 1) : digits.substr(first);
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (!HexDigitValue(c))
            return std::nullopt;
    digits = WithoutLeadingZeros(digits);
    // Eight digits fill 32 bits, so the shifts below lose nothing.
    if (digits.size() > 8)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (char c : digits)
        pattern = pattern << 4 | *HexDigitValue(c);
    // The digits are a bit pattern, not a magnitude: "$FFFFFFFF" gives -1 and "$80000000" gives
    // INT32_MIN.
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (!IsDecimalDigit(c))
            return std::nullopt;
    text = WithoutLeadingZeros(text);
    // Ten digits fit easily in 64 bits, so from_chars can't overflow and its result needs no
    // check.
    if (text.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The sign is applied in 64 bits because 2147483648 is valid only when negated.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseTrimmed(std::string_view text) {
    // A sign before a prefix isn't recognized: "-$10" goes to ParseDecimal and fails at the '$'.
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"})
        if (text.starts_with(prefix))
            return ParseHex(text.substr(prefix.size()));
    return ParseDecimal(text);
}

} // namespace

ConversionError::ConversionError(std::string_view text)
    : m_text(text)
    , m_message(ConversionMessage(text)) {}

std::int32_t ParseMeasure(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    const auto value = start == std::string_view::npos ? std::nullopt : ParseTrimmed(text.substr(start));
    if (!value)
        throw ConversionError(text);
    return *value;
}

std::string NumberText(std::int32_t value) {
    // The longest value, "-2147483648", takes 11 characters; to_chars adds no terminator.
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace trikolan
