#pragma once

#include "gui/detail/ParameterItemListener.h"

namespace Tessera
{

/** Passes the parameter's current value on to the effect. */
class TSFCommandItemListener : public detail::ParameterItemListener
{
public:
    TSFCommandItemListener(int index);

    void select(TSFControl* owner, TSFDrawContext* context) override;
};

} // namespace Tessera
