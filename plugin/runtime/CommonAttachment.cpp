/*
 * Supplies the default behaviour of an attachment: it answers interface queries, ignores being
 * attached or detached, and refuses messages.
 */
#include "runtime/CommonAttachment.h"

namespace Tessera
{

CommonResult CommonAttachment::QueryInterface(const CommonGUID& iid, void** object)
{
    if (!object)
        return Result::nullArgument;
    if (iid == IID_CommonAttachment || iid == IID_ICommonUnknown)
    {
        // The caller receives its own reference and must Release it.
        AddRef();
        *object = static_cast<ICommonUnknown*>(this);
        return Result::ok;
    }
    *object = nullptr;
    return Result::notSupported;
}

void CommonAttachment::attachedTo(CommonOwnerListElement&) {}

void CommonAttachment::detachedFrom(CommonOwnerListElement&) {}

CommonResult CommonAttachment::notify(std::uint32_t, void*, void*)
{
    return Result::notSupported;
}

} // namespace Tessera
