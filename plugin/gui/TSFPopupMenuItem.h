#pragma once

#include "gui/CGeometry.h"

#include <memory>
#include <string>
#include <vector>

namespace Tessera
{

class ITSFEditorDialogs;
class TSFControl;
class TSFDrawContext;
class TSFPopupMenuItem;

/** What a menu item does: update before the menu shows (label, check mark), select when
    chosen. The owner is the control whose parameter the listener uses. */
class TSFPopupItemListener
{
public:
    virtual ~TSFPopupItemListener() = default;
    virtual void update(TSFControl*, TSFDrawContext*) {}
    virtual void select(TSFControl*, TSFDrawContext*) {}
};

/** One item of a popup menu: a label ("-" makes a separator), state bits (1 checked,
    2 disabled), a process-wide unique identifier, children (then it is a submenu) and an
    optional listener, owned. */
class TSFPopupMenuItem
{
public:
    static constexpr unsigned checked = 1;
    static constexpr unsigned disabled = 2;

    explicit TSFPopupMenuItem(std::string label = {}, unsigned state = 0,
                              std::unique_ptr<TSFPopupItemListener> listener = nullptr);
    virtual ~TSFPopupMenuItem() = default;

    TSFPopupMenuItem* addChild(std::unique_ptr<TSFPopupMenuItem> child);
    TSFPopupMenuItem* addItem(std::string label, unsigned state = 0,
                              std::unique_ptr<TSFPopupItemListener> listener = nullptr);

    const std::string& getLabel() const { return label; }
    void setLabel(std::string text) { label = std::move(text); }
    unsigned getState() const { return state; }
    void setState(unsigned bits) { state = bits; }
    int getId() const { return id; }
    const std::vector<std::unique_ptr<TSFPopupMenuItem>>& getChildren() const { return children; }
    TSFPopupItemListener* getListener() const { return listener.get(); }
    void setListener(std::unique_ptr<TSFPopupItemListener> l) { listener = std::move(l); }

    /** Updates every item (children first), shows the children as a popup menu at the
        screen point and runs select of the chosen item's listener; answers the chosen
        item or null when dismissed. */
    TSFPopupMenuItem* show(ITSFEditorDialogs& dialogs, TSFControl* owner, CPoint screen,
                           TSFDrawContext* context = nullptr);
    /** The item (this or below) with identifier id. */
    TSFPopupMenuItem* findId(int id);

private:
    void updateAll(TSFControl* owner, TSFDrawContext* context);

    std::string label;
    unsigned state;
    int id;
    std::vector<std::unique_ptr<TSFPopupMenuItem>> children;
    std::unique_ptr<TSFPopupItemListener> listener;
};

} // namespace Tessera
