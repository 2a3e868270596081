/*
 * Shows a tree of items as a native popup menu and runs the listener of the chosen one. The order
 * in show matters: listeners update first, then labels and states are copied into plain entries,
 * so later changes don't reach the menu on screen. The dialog answers with an identifier, which is
 * searched for in the same tree.
 */
#include "gui/TSFPopupMenuItem.h"

#include "gui/ITSFEditorDialogs.h"

namespace Tessera
{
namespace
{

/** TSFPopupMenuItem_ID_Maker: incremented before each new item takes its value. */
int nextItemId()
{
    // The first identifier is 1, which leaves 0 free to mean a dismissed menu.
    static int counter = 0; // user-interface thread only
    return ++counter;
}

std::vector<Platform::PopupMenuEntry> entriesOf(const TSFPopupMenuItem& item)
{
    std::vector<Platform::PopupMenuEntry> entries;
    for (const auto& c : item.getChildren())
    {
        Platform::PopupMenuEntry e;
        e.label = c->getLabel();
        e.id = c->getId();
        e.checked = (c->getState() & TSFPopupMenuItem::checked) != 0;
        e.disabled = (c->getState() & TSFPopupMenuItem::disabled) != 0;
        // Copies submenus by recursion; an item without children ends it with an empty list.
        e.children = entriesOf(*c);
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace

TSFPopupMenuItem::TSFPopupMenuItem(std::string label, unsigned state,
                                   std::unique_ptr<TSFPopupItemListener> listener)
    : label(std::move(label)), state(state), id(nextItemId()), listener(std::move(listener))
{
}

TSFPopupMenuItem* TSFPopupMenuItem::addChild(std::unique_ptr<TSFPopupMenuItem> child)
{
    children.push_back(std::move(child));
    // The vector holds pointers, so the returned address stays valid when more children are added.
    return children.back().get();
}

TSFPopupMenuItem* TSFPopupMenuItem::addItem(std::string text, unsigned bits,
                                            std::unique_ptr<TSFPopupItemListener> itemListener)
{
    return addChild(
        std::make_unique<TSFPopupMenuItem>(std::move(text), bits, std::move(itemListener)));
}

void TSFPopupMenuItem::updateAll(TSFControl* owner, TSFDrawContext* context)
{
    for (const auto& c : children)
        c->updateAll(owner, context);
    if (listener)
        listener->update(owner, context);
}

TSFPopupMenuItem* TSFPopupMenuItem::findId(int wanted)
{
    // Searches depth first and includes this item itself, which is why show has to rule out the
    // root.
    if (id == wanted)
        return this;
    for (const auto& c : children)
        if (TSFPopupMenuItem* found = c->findId(wanted))
            return found;
    return nullptr;
}

TSFPopupMenuItem* TSFPopupMenuItem::show(ITSFEditorDialogs& dialogs, TSFControl* owner,
                                         CPoint screen, TSFDrawContext* context)
{
    updateAll(owner, context);
    const int chosen = dialogs.trackMenu(entriesOf(*this), screen.x, screen.y);
    TSFPopupMenuItem* item = chosen != 0 ? findId(chosen) : nullptr;
    // The root is never among the entries, only its descendants are, so its own identifier counts
    // as no choice.
    if (item == this)
        item = nullptr;
    if (item && item->listener)
        item->listener->select(owner, context);
    return item;
}

} // namespace Tessera
