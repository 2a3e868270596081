/*
 * Stores a stream's bytes in one owned array and tracks two lengths: capacityBytes, what is
 * allocated, and used, what counts as data. Read stops at used, while Write may go on to the
 * capacity and then raises used. Both SetSize and a growing Write replace the array through
 * reallocate, so pointers obtained from data() do not outlive them.
 */
#include "runtime/CommonMemStream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Tessera
{

CommonMemStream::CommonMemStream(std::int32_t initialCapacity, bool isGrowable, std::int32_t step)
    : growable(isGrowable), growthStep(step > 0 ? step : defaultGrowthStep)
{
    if (initialCapacity > 0)
        reallocate(initialCapacity, 0);
}

bool CommonMemStream::reallocate(std::int64_t newCapacity, std::int64_t keep)
{
    // The trailing parentheses zero the array, which is why bytes gained by SetSize read as 0;
    // nothrow turns lack of memory into null.
    std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[std::size_t(newCapacity)]());
    if (!fresh && newCapacity > 0)
        return false;
    // The copy must precede the move below, which frees the old array.
    if (keep > 0)
        std::memcpy(fresh.get(), buffer.get(), std::size_t(keep));
    buffer = std::move(fresh);
    capacityBytes = newCapacity;
    return true;
}

CommonResult CommonMemStream::SetSize(std::int64_t n)
{
    if (n < 0 || n >= sizeLimit)
        return Result::outOfRange;
    if (!reallocate(n, std::min(n, used)))
    {
        buffer.reset();
        capacityBytes = used = position = 0;
        return Result::missingObject;
    }
    used = n;
    position = std::min(position, n);
    return Result::ok;
}

CommonResult CommonMemStream::Read(void* out, std::int32_t count, std::int32_t* done)
{
    if (done)
        *done = 0;
    if (count < 0)
        return Result::outOfRange;
    if (count > 0 && !out)
        return Result::nullArgument;

    const auto available = std::max<std::int64_t>(0, used - position);
    const auto n = std::min<std::int64_t>(count, available);
    if (n > 0)
        std::memcpy(out, buffer.get() + position, std::size_t(n));
    position += n;
    if (done)
        *done = std::int32_t(n);
    return n < count ? Result::endOfStream : Result::ok;
}

CommonResult CommonMemStream::Write(const void* in, std::int32_t count, std::int32_t* done)
{
    if (done)
        *done = 0;
    if (count < 0)
        return Result::outOfRange;
    if (count > 0 && !in)
        return Result::nullArgument;

    const auto end = position + count;
    if (end > capacityBytes && growable && end < sizeLimit)
    {
        // Goes to the next multiple strictly above end: with step 16, end 16 gives (16 / 16 + 1) *
        // 16 = 32. The cap keeps the capacity below sizeLimit.
        const auto wanted = std::min((end / growthStep + 1) * growthStep, sizeLimit - 1);
        reallocate(wanted, used); // on failure only what fits is written
    }
    // A fixed stream of 6 bytes asked for 8 copies 6 and still answers ok, so only done reveals
    // the shortfall.
    const auto n = std::clamp<std::int64_t>(capacityBytes - position, 0, count);
    if (n > 0)
        std::memcpy(buffer.get() + position, in, std::size_t(n));
    position += n;
    used = std::max(used, position);
    if (done)
        *done = std::int32_t(n);
    return Result::ok;
}

} // namespace Tessera
