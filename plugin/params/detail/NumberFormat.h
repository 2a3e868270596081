#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tessera::detail
{

/** printf and scanf with the format strings that parameter descriptors carry. A
    format is meant to hold one number conversion, but a descriptor's text is not
    trusted to: whatever it holds, no argument is read that was not passed, no
    pointer of the wrong type is written and the output has no fixed size. */
class NumberFormat
{
public:
    /** The format made safe for a floating-point argument: the text before the
        first '%' is kept; a float conversion (e E f F g G a A) is kept (any length
        modifier dropped, the argument is passed as a double); any other first
        conversion (integer, character, string, pointer, "%%", or one that takes a
        '*' width, a width or precision above 127, or is cut short) is replaced
        whole by "%5.0f"; every later '%' in
        the rest is made a literal '%'. A format without '%' is answered unchanged. */
    static std::string floatSafe(std::string_view format);

    /** value printed with floatSafe(format). */
    static std::string printFloat(std::string_view format, double value);

    /** value printed with format made safe for an integer argument: an integer or
        character conversion is kept (length modifier dropped), a float conversion
        gets the value as a double, anything else is replaced by "%d". */
    static std::string printInteger(std::string_view format, std::int32_t value);

    /** sscanf(text, format, ...) of one number, converted to a double. Answers true
        only when the format holds exactly one assigning number conversion (integer
        or float, with no, h, hh, l, ll or, for floats, L length) and sscanf read
        exactly that one item. Suppressed conversions (%*d, %*s) may come with it;
        any other conversion (%s, %c, %[, %n, %p) makes the format unusable. A null
        text answers false. */
    static bool scan(const char* text, std::string_view format, double& out);
};

} // namespace Tessera::detail
