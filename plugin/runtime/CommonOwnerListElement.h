#pragma once

#include "runtime/CommonAttachmentWrapper.h"

#include <cstdint>
#include <vector>

namespace Tessera
{

/** The owner's side of attachments: a list of the attachments hung on one
    object, each held by a reference, in the order they were attached. Objects
    that carry attachments derive from it. Used on one thread; attachments may
    attach and detach themselves from within their callbacks. */
class CommonOwnerListElement
{
public:
    CommonOwnerListElement() = default;
    /** Detaches every attachment, the last attached first. */
    virtual ~CommonOwnerListElement();
    CommonOwnerListElement(const CommonOwnerListElement&) = delete;
    CommonOwnerListElement& operator=(const CommonOwnerListElement&) = delete;

    /** Takes a reference and tells the attachment; false for null or one already attached. */
    bool attach(CommonAttachment* attachment);
    /** Tells the attachment and drops the reference; false when it was not attached. */
    bool detach(CommonAttachment* attachment);
    void detachAll();

    std::int32_t getAttachmentCount() const
    {
        return static_cast<std::int32_t>(attachments.size());
    }
    /** Null for an index outside 0..count-1. */
    CommonAttachment* getAttachment(std::int32_t index) const;
    bool isAttached(const CommonAttachment* attachment) const;
    /** The index-th attachment of that kind in attach order, or null. */
    CommonAttachment* findAttachment(std::uint32_t kind, std::int32_t index = 0) const;

    /** Sends the message to every attachment in attach order, this object as the
        sender. Answers the first failing code (the others still get the message), else 0. */
    CommonResult notifyAttachments(std::uint32_t message, void* context = nullptr);

private:
    std::vector<CommonAttachmentWrapper> attachments;
};

} // namespace Tessera
