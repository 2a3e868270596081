#pragma once

#include "gui/TSFPopupMenuItem.h"

#include <string>
#include <vector>

namespace Tessera
{

/** A menu attached to a control, with builders for the usual parameter menus. Each
    builder appends its items (new identifiers) with their listeners; index -1 means the
    owner control's own parameter. */
class TSFPopupButtonItem : public TSFPopupMenuItem
{
public:
    using TSFPopupMenuItem::TSFPopupMenuItem;

    /** A display line, " OFF" and " ON". */
    void addOnOff(int index, const std::string& name = {});
    /** A display line, then one item per plain value. */
    void addValueList(int index, const std::vector<float>& values, const std::string& name = {});
    /** One item per label with its integer value. */
    void addChoices(int index, const std::vector<std::string>& labels,
                    const std::vector<int>& values);
    /** "Enter value...", a separator, "Reset value". */
    void addEdit(int index);
};

} // namespace Tessera
