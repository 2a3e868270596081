#pragma once

#include "gui/detail/ParameterItemListener.h"

namespace Tessera
{

/** One plain value of a value list: labelled with the parameter's text of it, checked while the
 * plain value rounded to two decimals equals it (as 32-bit floats, so a value with more decimals is
 * never checked). */
class TSFRangeParameterListener : public detail::ParameterItemListener
{
public:
    TSFRangeParameterListener(int index, float value, TSFPopupMenuItem* item);
    void update(TSFControl* owner, TSFDrawContext* context) override;
    void select(TSFControl* owner, TSFDrawContext* context) override;

private:
    float value;
};

} // namespace Tessera
