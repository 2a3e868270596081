#pragma once

#include "gui/detail/ParameterItemListener.h"

namespace Tessera
{

/** The on item (target 1) or the off item (any other target) of an on/off menu: checked while the
 * parameter's normalised value (at least 0.5 is on) agrees; choosing sets 1.0 or 0.0. */
class TSFOnOffParameterListener : public detail::ParameterItemListener
{
public:
    TSFOnOffParameterListener(int index, int target, TSFPopupMenuItem* item);
    void update(TSFControl* owner, TSFDrawContext* context) override;
    void select(TSFControl* owner, TSFDrawContext* context) override;

private:
    int target;
};

} // namespace Tessera
