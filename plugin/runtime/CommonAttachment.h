#pragma once

#include "runtime/CommonUnknown.h"

#include <cstdint>

namespace Tessera
{

class CommonOwnerListElement;

constexpr CommonGUID IID_CommonAttachment{
    0x5453F002, 0x0C0D, 0x4E31, {0x9A, 0x52, 0x11, 0x7E, 0x5D, 0x0B, 0xA4, 0x02}};

/** An object hung on one or more owners (CommonOwnerListElement) and found
    there again by its kind. Reference-counted: each owner holds a reference,
    and the last Release deletes it. Owners send it messages through notify
    (a menu item, for example, forwards its update and select requests). */
class CommonAttachment : public CommonRefCounted<ICommonUnknown>
{
public:
    CommonResult QueryInterface(const CommonGUID& iid, void** object) override;

    /** A four-character code saying what the attachment is; owners search by it. */
    std::uint32_t getKind() const { return kind; }

    /** Called by an owner right after it took its reference. */
    virtual void attachedTo(CommonOwnerListElement& owner);
    /** Called by an owner while it still holds its reference, just before dropping it. */
    virtual void detachedFrom(CommonOwnerListElement& owner);
    /** A message from whoever holds the attachment; sender and context are the
        caller's (either may be null). Answers Result::notSupported unless overridden. */
    virtual CommonResult notify(std::uint32_t message, void* sender, void* context);

protected:
    explicit CommonAttachment(std::uint32_t kind) : kind(kind) {}
    ~CommonAttachment() override = default;

private:
    const std::uint32_t kind;
};

} // namespace Tessera
