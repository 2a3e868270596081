/*
 * Keeps an ordered list of counted references to attachments and tells each one when it is
 * attached, detached or sent a message. Callbacks may change the list, so no method goes on using
 * an iterator or element reference after calling one. Removal takes the entry out first, and
 * notification walks a copy.
 */
#include "runtime/CommonOwnerListElement.h"

#include <algorithm>
#include <utility>

namespace Tessera
{

CommonOwnerListElement::~CommonOwnerListElement()
{
    // The derived part of the object is already gone here. A derived class whose attachments need
    // it whole must call detachAll in its own destructor.
    detachAll();
}

bool CommonOwnerListElement::attach(CommonAttachment* attachment)
{
    if (!attachment || isAttached(attachment))
        return false;
    // Added before the callback, so an attachment that asks finds itself in the list and can
    // detach itself.
    attachments.emplace_back(attachment);
    attachment->attachedTo(*this);
    return true;
}

bool CommonOwnerListElement::detach(CommonAttachment* attachment)
{
    const auto found = std::ranges::find(attachments, attachment, &CommonAttachmentWrapper::get);
    if (!attachment || found == attachments.end())
        return false;
    // Out of the list before the callback, so that it may change the list; the
    // local wrapper keeps the reference until the callback is done.
    const CommonAttachmentWrapper held = std::move(*found);
    attachments.erase(found);
    held->detachedFrom(*this);
    return true;
}

void CommonOwnerListElement::detachAll()
{
    // Tests the list afresh after each callback, so attachments added meanwhile are detached too.
    while (!attachments.empty())
    {
        const CommonAttachmentWrapper held = std::move(attachments.back());
        attachments.pop_back();
        held->detachedFrom(*this);
    }
}

CommonAttachment* CommonOwnerListElement::getAttachment(std::int32_t index) const
{
    if (index < 0 || index >= getAttachmentCount())
        return nullptr;
    return attachments[static_cast<std::size_t>(index)].get();
}

bool CommonOwnerListElement::isAttached(const CommonAttachment* attachment) const
{
    return std::ranges::find(attachments, attachment, &CommonAttachmentWrapper::get) !=
           attachments.end();
}

CommonAttachment* CommonOwnerListElement::findAttachment(std::uint32_t kind,
                                                         std::int32_t index) const
{
    for (const auto& held : attachments)
    {
        // The index drops only on a matching kind: with kinds 7, 9, 7 and index 1, the first 7
        // lowers it to 0 and the last is returned. A negative index finds nothing.
        if (held->getKind() == kind && index-- == 0)
            return held.get();
    }
    return nullptr;
}

CommonResult CommonOwnerListElement::notifyAttachments(std::uint32_t message, void* context)
{
    // A copy, so that attachments may detach themselves while being told.
    const std::vector<CommonAttachmentWrapper> snapshot = attachments;
    CommonResult answer = Result::ok;
    // The copy holds references, so an attachment detached during the round stays alive and still
    // gets the message; one attached meanwhile does not.
    for (const auto& held : snapshot)
    {
        const CommonResult r = held->notify(message, this, context);
        if (failed(r) && succeeded(answer))
            answer = r;
    }
    return answer;
}

} // namespace Tessera
