/*
 * Reads and prints numbers with std::from_chars and std::to_chars, which ignore the locale. Each
 * reader strips blanks and a sign itself, because from_chars skips no blanks and refuses a plus,
 * then converts the magnitude and applies the sign last. A text without digits gives nullopt, and
 * integers that are too large saturate. The hex reader advances its caller's view, while the other
 * two ignore whatever follows the number.
 */
#include "registry/detail/REGTextScan.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Tessera::detail
{

namespace
{
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void skipBlanks(std::string_view& t)
{
    while (!t.empty() && isBlank(t.front()))
        t.remove_prefix(1);
}

bool takeSign(std::string_view& t)
{
    if (!t.empty() && (t.front() == '+' || t.front() == '-'))
    {
        const bool negative = t.front() == '-';
        t.remove_prefix(1);
        return negative;
    }
    return false;
}
} // namespace

std::optional<std::uint32_t> scanHex(std::string_view& text)
{
    // Works on a copy, so the caller's view does not move when no digits are found.
    auto t = text;
    skipBlanks(t);
    const bool negative = takeSign(t);
    // The prefix goes only if a hex digit follows it: "0x1F" reads as 1F, while "0xg" reads as 0
    // and leaves "xg" behind.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') && std::isxdigit(static_cast<unsigned char>(t[2])))
        t.remove_prefix(2);
    std::uint64_t value = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), value, 16);
    if (r.ptr == t.data())
        return std::nullopt;
    if (r.ec == std::errc::result_out_of_range)
    {
        // Like strtoul: too large saturates; skip the rest of the digits.
        value = std::numeric_limits<std::uint64_t>::max();
        while (r.ptr < t.data() + t.size() && std::isxdigit(static_cast<unsigned char>(*r.ptr)))
            ++r.ptr;
    }
    // r.ptr still points into the caller's buffer, so this drops blanks, sign, prefix and digits
    // together.
    text.remove_prefix(std::size_t(r.ptr - text.data()));
    const auto low = std::uint32_t(value > 0xFFFFFFFFull ? 0xFFFFFFFFull : value);
    // A minus wraps modulo 2^32, so -1 gives FFFFFFFF.
    return negative ? std::uint32_t(0u - low) : low;
}

std::optional<std::int32_t> scanDecimal(std::string_view text)
{
    skipBlanks(text);
    const bool negative = takeSign(text);
    std::uint64_t magnitude = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
    if (r.ptr == text.data())
        return std::nullopt;
    constexpr std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int32_t>::max());
    // The negative side reaches one further: 2147483648 is held at 2147483647, while -2147483648
    // is exact.
    if (r.ec == std::errc::result_out_of_range || magnitude > limit + (negative ? 1 : 0))
        return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    // Negated in 64 bits, because 2147483648 has no positive 32-bit form.
    return negative ? std::int32_t(-std::int64_t(magnitude)) : std::int32_t(magnitude);
}

std::optional<float> scanFloat(std::string_view text)
{
    skipBlanks(text);
    const bool negative = takeSign(text);
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ptr == text.data())
        return std::nullopt;
    if (r.ec == std::errc::result_out_of_range)
    {
        // Like strtof: a tiny magnitude underflows to zero, a huge one overflows.
        const auto exponent = text.substr(0, std::size_t(r.ptr - text.data())).find_first_of("eE");
        // The sign after the e decides: 1e-999 becomes 0 and 1e999 becomes infinity.
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                          text[exponent + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    float f = 0;
    if (std::isnan(value))
        f = std::numeric_limits<float>::quiet_NaN();
    else if (std::fabs(value) > std::numeric_limits<float>::max())
        f = std::numeric_limits<float>::infinity();
    else
        f = float(value);
    return negative ? -f : f;
}

std::string formatFloat(float value)
{
    // The largest float takes 39 digits, a point, six decimals and perhaps a sign, 47 characters
    // in all.
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, r.ptr);
}

std::string formatHex2(std::uint32_t value)
{
    char text[16];
    const auto r = std::to_chars(text, text + sizeof text, value, 16);
    std::string s(text, r.ptr);
    // Two is a minimum width: 5 becomes "05" and 1ab stays whole.
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

} // namespace Tessera::detail
