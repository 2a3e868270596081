#pragma once

#include "gui/detail/ParameterItemListener.h"

namespace Tessera
{

/** "Enter value...": the value-entry field centred on the owner control with the
    parameter's display text; the typed text is read back by the parameter and passed on
    only when it could be read. */
class TSFEditCommandListener : public detail::ParameterItemListener
{
public:
    explicit TSFEditCommandListener(int index);
    void select(TSFControl* owner, TSFDrawContext* context) override;
};

} // namespace Tessera
