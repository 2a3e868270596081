#pragma once

#include "gui/detail/ParameterItemListener.h"

namespace Tessera
{

/** "Reset value": the plain value 0, held in the parameter's range (the nearer end when 0 lies
 * outside it). */
class TSFResetCommandListener : public detail::ParameterItemListener
{
public:
    TSFResetCommandListener(int index);

    void select(TSFControl* owner, TSFDrawContext* context) override;
};

} // namespace Tessera
