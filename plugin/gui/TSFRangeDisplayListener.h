#pragma once

#include "gui/detail/ParameterItemListener.h"

#include <string>

namespace Tessera
{

/** A display line "name = value text": the fixed name when one was given, else the parameter's
 * name. */
class TSFRangeDisplayListener : public detail::ParameterItemListener
{
public:
    TSFRangeDisplayListener(int index, std::string name, TSFPopupMenuItem* item);
    void update(TSFControl* owner, TSFDrawContext* context) override;

private:
    std::string name;
};

} // namespace Tessera
