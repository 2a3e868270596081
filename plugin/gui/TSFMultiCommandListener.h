#pragma once

#include "gui/detail/ParameterItemListener.h"

namespace Tessera
{

/** One integer value of a choice: checked while the rounded plain value equals it. */
class TSFMultiCommandListener : public detail::ParameterItemListener
{
public:
    TSFMultiCommandListener(int index, int value, TSFPopupMenuItem* item);
    void update(TSFControl* owner, TSFDrawContext* context) override;
    void select(TSFControl* owner, TSFDrawContext* context) override;

private:
    int value;
};

} // namespace Tessera
