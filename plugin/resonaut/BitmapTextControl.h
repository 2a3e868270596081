#pragma once

#include "gui/TSFBitmapTextControl.h"

namespace Tessera
{

/** The LFO divisor's bitmap-font read-out: divisors below one as a fraction ("1/4"),
    others as a number ("2", "1.5"). */
class BitmapTextControl : public TSFBitmapTextControl
{
public:
    using TSFBitmapTextControl::TSFBitmapTextControl;

    /** The text for a divisor. */
    static std::string divisorText(double divisor);

protected:
    std::string shownText() const override;
};

} // namespace Tessera
