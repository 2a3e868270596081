/*
 * Prints and scans numbers with formats whose text may not suit the argument. Printing cuts the
 * format at an embedded zero, takes it apart at its first '%' and rebuilds it with a conversion
 * that fits the argument. Scanning repairs nothing: it checks the whole format first, refuses what
 * does not fit, and then picks the variable type that sscanf will write to. The functions keep no
 * state between calls.
 */
#include "params/detail/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Tessera::detail
{

namespace
{

constexpr std::string_view floatKinds = "eEfFgGaA";
// 's', 'p' and 'n' are absent because they expect a pointer; 'c' is here because printf takes its
// argument as an int.
constexpr std::string_view integerKinds = "diouxXc";

bool isDigit(char c)
{
    // std::isdigit is undefined for negative values other than EOF, which a plain char above 127
    // can be; hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

/** Widths and precisions above this would only fill memory with blanks or digits;
    a conversion asking for more counts as unusable. */
constexpr int largestField = 127;

/** One printf conversion starting at a '%'. */
struct PrintfConversion
{
    std::string body; ///< flags, width and precision, without the '%', length and kind
    char kind = 0;    ///< conversion character; 0 when the format ends inside it
    bool star = false;
    bool tooWide = false;
    std::size_t end = 0; ///< index just after the conversion

    // A '*' would make printf fetch an extra int argument, which print never passes.
    bool usable() const { return kind != 0 && !star && !tooWide; }
};

// Reads the parts in printf's order; percent must be the index of a '%'. For "%+2.0lf" the body is
// "+2.0", the kind is 'f' and end lies just after it.
PrintfConversion parsePrintfConversion(std::string_view f, std::size_t percent)
{
    PrintfConversion c;
    std::size_t i = percent + 1;
    while (i < f.size() && std::string_view("-+ #0").find(f[i]) != std::string_view::npos)
        c.body += f[i++];
    auto digitsOrStar = [&]
    {
        int number = 0;
        while (i < f.size() && (isDigit(f[i]) || f[i] == '*'))
        {
            c.star = c.star || f[i] == '*';
            if (isDigit(f[i]))
            {
                // Held at 128, so a long run of digits cannot overflow the int, while tooWide
                // stays set once the limit has been passed.
                number = std::min(number * 10 + (f[i] - '0'), largestField + 1);
                c.tooWide = c.tooWide || number > largestField;
            }
            c.body += f[i++];
        }
    };
    digitsOrStar();
    if (i < f.size() && f[i] == '.')
    {
        c.body += f[i++];
        digitsOrStar();
    }
    // Length letters are skipped and not kept in the body: the callers pass a double or an int,
    // and "%Lf" would read a long double.
    while (i < f.size() && std::string_view("hlLqjzt").find(f[i]) != std::string_view::npos)
        ++i;
    if (i < f.size() && f[i] != '\0')
        c.kind = f[i++];
    c.end = i;
    return c;
}

/** The text after the first conversion with every '%' made literal ("%%" stays). */
std::string escapedRest(std::string_view rest)
{
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        if (rest[i] == '\0')
            break;
        if (rest[i] == '%')
        {
            // A lone '%' is doubled, so "%d" prints as the text "%d". An existing pair is taken as
            // one, or "%%" would print two signs.
            out += "%%";
            if (i + 1 < rest.size() && rest[i + 1] == '%')
                ++i;
        }
        else
            out += rest[i];
    }
    return out;
}

/** prefix + conversion + rest, or an empty string when the format has no '%'. */
template <class MakeConversion> std::string rebuild(std::string_view format, MakeConversion make)
{
    const auto percent = format.find('%');
    if (percent == std::string_view::npos)
        return {};
    const auto conversion = parsePrintfConversion(format, percent);
    // The prefix ends before the first '%', so it can be copied without escaping.
    return std::string(format.substr(0, percent)) + make(conversion) +
           escapedRest(format.substr(conversion.end));
}

// The first call only measures, the second fills a string of that length, so long output is not
// cut. The format must already match the arguments in number and type.
template <class... Args> std::string print(const std::string& format, Args... args)
{
    const int n = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (n < 0)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    // The terminating zero lands on the string's own; without the + 1 the last character would be
    // lost.
    std::snprintf(out.data(), out.size() + 1, format.c_str(), args...);
    return out;
}

/** The format up to an embedded zero, as printf would see it. */
std::string_view untilZero(std::string_view format)
{
    return format.substr(0, format.find('\0'));
}

bool hasConversion(std::string_view format)
{
    return format.find('%') != std::string_view::npos;
}

// V must be the type that the conversion in format writes. Text that is empty or does not match
// makes sscanf answer something other than 1, and out then keeps its old value.
template <class V> bool scanOne(const char* text, const std::string& format, double& out)
{
    V v{};
    if (std::sscanf(text, format.c_str(), &v) != 1)
        return false;
    out = static_cast<double>(v);
    return true;
}

} // namespace

std::string NumberFormat::floatSafe(std::string_view format)
{
    format = untilZero(format);
    // Needed before rebuild, which would answer an empty string for a format without '%'.
    if (!hasConversion(format))
        return std::string(format);
    return rebuild(format,
                   [](const PrintfConversion& c)
                   {
                       if (c.usable() && floatKinds.find(c.kind) != std::string_view::npos)
                           return "%" + c.body + c.kind;
                       return std::string("%5.0f");
                   });
}

std::string NumberFormat::printFloat(std::string_view format, double value)
{
    format = untilZero(format);
    if (!hasConversion(format))
        return std::string(format);
    return print(floatSafe(format), value);
}

std::string NumberFormat::printInteger(std::string_view format, std::int32_t value)
{
    format = untilZero(format);
    if (!hasConversion(format))
        return std::string(format);
    const auto percent = format.find('%');
    const auto c = parsePrintfConversion(format, percent);
    const bool usable = c.usable();
    // A float conversion reads a double from the argument list, so the integer is converted: 7
    // with "%f" prints "7.000000".
    if (usable && floatKinds.find(c.kind) != std::string_view::npos)
        return print(
            rebuild(format, [](const PrintfConversion& k) { return "%" + k.body + k.kind; }),
            static_cast<double>(value));
    if (usable && integerKinds.find(c.kind) != std::string_view::npos)
    {
        const auto safe =
            rebuild(format, [](const PrintfConversion& k) { return "%" + k.body + k.kind; });
        // These kinds expect an unsigned argument, so a negative value prints as its 32-bit
        // pattern: -1 with "%x" gives "ffffffff".
        if (std::string_view("ouxX").find(c.kind) != std::string_view::npos)
            return print(safe, static_cast<unsigned>(value));
        return print(safe, static_cast<int>(value));
    }
    return print(rebuild(format, [](const PrintfConversion&) { return std::string("%d"); }),
                 static_cast<int>(value));
}

bool NumberFormat::scan(const char* text, std::string_view format, double& out)
{
    // sscanf would stop at an embedded zero while the check below went on past it, so such a
    // format is refused.
    if (!text || format.find('\0') != std::string_view::npos)
        return false;
    constexpr std::string_view numberKinds = "diouxXeEfFgGaA";
    int assigning = 0;
    char kind = 0;
    std::string_view length;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        ++i;
        if (i < format.size() && format[i] == '%')
            continue;
        const bool suppressed = i < format.size() && format[i] == '*';
        if (suppressed)
            ++i;
        while (i < format.size() && isDigit(format[i]))
            ++i;
        // The length is kept here, unlike in printing, because it decides how many bytes sscanf
        // writes.
        const auto lengthStart = i;
        while (i < format.size() &&
               std::string_view("hlL").find(format[i]) != std::string_view::npos)
            ++i;
        if (i >= format.size())
            return false;
        const char c = format[i];
        const bool number = numberKinds.find(c) != std::string_view::npos;
        if (suppressed)
        {
            if (!number && c != 's' && c != 'c')
                return false;
            continue;
        }
        // Only one pointer to a number is passed, so a second assigning conversion, or one that
        // stores characters or a count, would write where it must not.
        if (!number || ++assigning > 1)
            return false;
        kind = c;
        length = format.substr(lengthStart, i - lengthStart);
    }
    if (assigning != 1)
        return false;

    // sscanf needs a terminating zero, which a string_view does not promise.
    const std::string f(format);
    if (floatKinds.find(kind) != std::string_view::npos)
    {
        // In scanf "%f" writes a float and only "%lf" a double, unlike printf, so each length
        // needs its own type.
        if (length.empty())
            return scanOne<float>(text, f, out);
        if (length == "l")
            return scanOne<double>(text, f, out);
        if (length == "L")
            return scanOne<long double>(text, f, out);
        return false;
    }
    // 'o', 'u', 'x' and 'X' write to unsigned variables.
    const bool isSigned = kind == 'd' || kind == 'i';
    if (length.empty())
        return isSigned ? scanOne<int>(text, f, out) : scanOne<unsigned>(text, f, out);
    if (length == "hh")
        return isSigned ? scanOne<signed char>(text, f, out) : scanOne<unsigned char>(text, f, out);
    if (length == "h")
        return isSigned ? scanOne<short>(text, f, out) : scanOne<unsigned short>(text, f, out);
    if (length == "l")
        return isSigned ? scanOne<long>(text, f, out) : scanOne<unsigned long>(text, f, out);
    if (length == "ll")
        return isSigned ? scanOne<long long>(text, f, out)
                        : scanOne<unsigned long long>(text, f, out);
    return false;
}

} // namespace Tessera::detail
