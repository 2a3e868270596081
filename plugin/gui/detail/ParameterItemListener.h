#pragma once

#include "gui/TSFPopupMenuItem.h"

namespace Tessera
{

class TSFParameterBase;

namespace detail
{

/** What the parameter listeners of menu items share: the parameter index (-1: the
    owner's own) looked up in the owner's current program, and passing a value on to the
    effect as a change without a control. */
class ParameterItemListener : public TSFPopupItemListener
{
protected:
    explicit ParameterItemListener(int index, TSFPopupMenuItem* item = nullptr)
        : index(index), item(item)
    {
    }

    /** The parameter; throws Result::missingObject without owner or parameter. */
    TSFParameterBase& parameterOf(TSFControl* owner) const;
    /** The owner's parameterChanged with no control. */
    void passOn(TSFControl* owner, TSFDrawContext* context) const;
    void check(bool state) const;

    int index;
    TSFPopupMenuItem* item;
};

} // namespace detail
} // namespace Tessera
