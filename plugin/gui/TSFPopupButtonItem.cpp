/*
 * Builds the usual parameter menus from items that carry their own listeners. Items whose text or
 * check mark follows a parameter start with a plain label and get a listener that knows its item,
 * so the update pass before the menu shows can rewrite them. Items with fixed text get a listener
 * without that link.
 */
#include "gui/TSFPopupButtonItem.h"

#include "gui/TSFEditCommandListener.h"
#include "gui/TSFMultiCommandListener.h"
#include "gui/TSFOnOffDisplayListener.h"
#include "gui/TSFOnOffParameterListener.h"
#include "gui/TSFRangeDisplayListener.h"
#include "gui/TSFRangeParameterListener.h"
#include "gui/TSFResetCommandListener.h"

namespace Tessera
{
namespace
{

/** An item whose listener needs the item itself. */
template <class Listener, class... Args>
void addWithListener(TSFPopupMenuItem& menu, const std::string& label, Args... args)
{
    // The item must exist before its listener, which takes the item's address. The item then owns
    // the listener, so that pointer lasts as long as the listener stays attached.
    TSFPopupMenuItem* item = menu.addItem(label);
    item->setListener(std::make_unique<Listener>(args..., item));
}

} // namespace

void TSFPopupButtonItem::addOnOff(int index, const std::string& name)
{
    addWithListener<TSFOnOffDisplayListener>(*this, "", index, name);
    addWithListener<TSFOnOffParameterListener>(*this, " OFF", index, 0);
    addWithListener<TSFOnOffParameterListener>(*this, " ON", index, 1);
}

void TSFPopupButtonItem::addValueList(int index, const std::vector<float>& values,
                                      const std::string& name)
{
    addWithListener<TSFRangeDisplayListener>(*this, "", index, name);
    for (float v : values)
        addWithListener<TSFRangeParameterListener>(*this, "", index, v);
}

// Stops at the shorter list: three labels with two values give two items.
void TSFPopupButtonItem::addChoices(int index, const std::vector<std::string>& labels,
                                    const std::vector<int>& values)
{
    for (std::size_t i = 0; i < labels.size() && i < values.size(); ++i)
        addWithListener<TSFMultiCommandListener>(*this, labels[i], index, values[i]);
}

void TSFPopupButtonItem::addEdit(int index)
{
    addItem("Enter value...", 0, std::make_unique<TSFEditCommandListener>(index));
    // The separator takes a child position and an identifier too, so "Reset value" is child 2.
    addItem("-");
    addItem("Reset value", 0, std::make_unique<TSFResetCommandListener>(index));
}

} // namespace Tessera
