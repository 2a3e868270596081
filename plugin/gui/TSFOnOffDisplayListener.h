#pragma once

#include "gui/detail/ParameterItemListener.h"

#include <string>

namespace Tessera
{

/** A display line "name = ON " or "name = OFF" (normalised value at least 0.5 is on). */
class TSFOnOffDisplayListener : public detail::ParameterItemListener
{
public:
    TSFOnOffDisplayListener(int index, std::string name, TSFPopupMenuItem* item);
    void update(TSFControl* owner, TSFDrawContext* context) override;

private:
    std::string name;
};

} // namespace Tessera
