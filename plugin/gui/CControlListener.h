#pragma once

namespace Tessera
{

class CControl;
class TSFDrawContext;

/** Told of every value change a control makes (mouse, menus, typed values). */
class CControlListener
{
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(TSFDrawContext* context, CControl* control) = 0;
};

} // namespace Tessera
