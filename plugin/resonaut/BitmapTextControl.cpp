/*
 * Turns the parameter's plain value into the text to show, rounded to two decimals; without a
 * parameter the text is empty.
 */
#include "resonaut/BitmapTextControl.h"

#include "params/TSFParameterBase.h"

#include <cmath>
#include <cstdio>

namespace Tessera
{

std::string BitmapTextControl::divisorText(double divisor)
{
    char text[16];
    // 0.25 gives "1/4" and 0.3 gives "1/3.33".
    if (divisor > 0.0 && divisor < 1.0)
        std::snprintf(text, sizeof text, "1/%g", std::round(100.0 / divisor) / 100.0);
    else
        std::snprintf(text, sizeof text, "%g", std::round(divisor * 100.0) / 100.0);
    return text;
}

std::string BitmapTextControl::shownText() const
{
    const TSFParameterBase* p = getParameter();
    return p ? divisorText(p->getPlain()) : std::string();
}

} // namespace Tessera
