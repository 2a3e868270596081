#pragma once

#include "runtime/CommonAttachment.h"

#include <cstdint>
#include <utility>

namespace Tessera
{

/** Holds one reference to an attachment and throws the failures of its calls. */
class CommonAttachmentWrapper : public CommonInterfaceWrapper<CommonAttachment>
{
public:
    CommonAttachmentWrapper() = default;
    /** Takes a reference (none for null). */
    explicit CommonAttachmentWrapper(CommonAttachment* attachment)
        : CommonInterfaceWrapper<CommonAttachment>(attachment)
    {
    }
    /** Takes over the creator's reference of a new attachment. */
    static CommonAttachmentWrapper adopt(CommonAttachment* attachment);

    /** notify on the attachment; a failing code is thrown, Result::missingObject
        when the wrapper holds nothing. */
    CommonResult notify(std::uint32_t message, void* sender = nullptr,
                        void* context = nullptr) const;

private:
    explicit CommonAttachmentWrapper(CommonInterfaceWrapper<CommonAttachment>&& held)
        : CommonInterfaceWrapper<CommonAttachment>(std::move(held))
    {
    }
};

} // namespace Tessera
