/*
 * Forwards messages to the held attachment and turns failing result codes into exceptions.
 */
#include "runtime/CommonAttachmentWrapper.h"

#include <utility>

namespace Tessera
{

CommonAttachmentWrapper CommonAttachmentWrapper::adopt(CommonAttachment* attachment)
{
    return CommonAttachmentWrapper(CommonInterfaceWrapper<CommonAttachment>::adopt(attachment));
}

CommonResult CommonAttachmentWrapper::notify(std::uint32_t message, void* sender,
                                             void* context) const
{
    // Checked here because an empty wrapper has no object to call; the caller gets the same kind
    // of exception as for a failed message.
    if (!get())
        throw Result::missingObject;
    return throwIfFailed(get()->notify(message, sender, context));
}

} // namespace Tessera
