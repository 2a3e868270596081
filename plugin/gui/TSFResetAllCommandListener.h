#pragma once

#include "gui/TSFPopupMenuItem.h"

#include <vector>

namespace Tessera
{

/** Sets each of its parameters to the plain value 0 (held in range) and passes it on, in
    the order given. */
class TSFResetAllCommandListener : public TSFPopupItemListener
{
public:
    explicit TSFResetAllCommandListener(std::vector<int> indexes) : indexes(std::move(indexes)) {}
    void select(TSFControl* owner, TSFDrawContext* context) override;

private:
    std::vector<int> indexes;
};

} // namespace Tessera
