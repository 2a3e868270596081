#pragma once

#include <vector>

namespace Tessera
{

class TSFControl;
class TSFParaConnectionList;

/** The controls tied to one parameter index, in the order they were connected. The
    connection does not own its controls. */
class TSFParaConnection
{
public:
    TSFParaConnection(int index, TSFParaConnectionList* owner) : index(index), owner(owner) {}

    int getIndex() const { return index; }
    const std::vector<TSFControl*>& getControls() const { return controls; }
    void add(TSFControl* control) { controls.push_back(control); }
    /** True when the control was there (and is removed). */
    bool remove(TSFControl* control);

private:
    int index;
    TSFParaConnectionList* owner;
    std::vector<TSFControl*> controls;
};

} // namespace Tessera
