#pragma once

#include "gui/TSFMultiStateButton.h"
#include "gui/TSFPopupMenuItem.h"

#include <memory>

namespace Tessera
{

/** A multi-state button that opens its popup menu once a release has made its parameter
    non-zero, then sets the parameter back to 0: the parameter is 0 except while the menu
    is open. Without a menu of its own, the editor's controlChanged sees the change to 1
    and may show one itself. */
class TSFPopupButton : public TSFMultiStateButton
{
public:
    TSFPopupButton(const CRect& size, int tag, TSFBitmapPtr strip, int states = 2);

    void setMenu(std::unique_ptr<TSFPopupMenuItem> items) { menu = std::move(items); }
    TSFPopupMenuItem* getMenu() const { return menu.get(); }

protected:
    void afterRelease(const CMouseEvent& event) override;

private:
    std::unique_ptr<TSFPopupMenuItem> menu;
};

} // namespace Tessera
