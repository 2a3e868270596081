/*
 * Keeps the links of the key tree. Deleted keys stay in their parent's list, so lookups and counts
 * must skip them.
 */
#include "registry/REGKeyBase.h"

#include <algorithm>

namespace Tessera
{

std::string REGType::toText(std::uint32_t code)
{
    // The first character sits in the highest byte.
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

REGKeyBase* REGKeyBase::findChild(std::string_view childName) const
{
    for (const auto& child : childKeys)
        if (!child->isDeleted() && child->name == childName)
            return child.get();
    return nullptr;
}

REGKeyBase& REGKeyBase::addChild(std::unique_ptr<REGKeyBase> child)
{
    child->parent = this;
    childKeys.push_back(std::move(child));
    // The list holds pointers, so this reference stays valid when the list grows.
    return *childKeys.back();
}

std::uint32_t REGKeyBase::liveChildCount() const
{
    return std::uint32_t(std::count_if(childKeys.begin(), childKeys.end(),
                                       [](const auto& c) { return !c->isDeleted(); }));
}

} // namespace Tessera
