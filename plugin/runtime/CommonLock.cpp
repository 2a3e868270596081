/*
 * Builds the counted lock on a recursive mutex: entering takes the mutex before recording owner
 * and depth, and leaving checks both before undoing them.
 */
#include "runtime/CommonLock.h"

namespace Tessera
{

void CommonLock::enter()
{
    if (enabled)
    {
        section.lock();
        owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    depth.fetch_add(1, std::memory_order_relaxed);
}

bool CommonLock::tryEnter()
{
    if (enabled)
    {
        if (!section.try_lock())
            return false;
        owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    depth.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void CommonLock::leave()
{
    if (enabled && owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return;
    if (depth.load(std::memory_order_relaxed) <= 0)
        return;
    // The owner is cleared before the unlock; afterwards another thread might already have stored
    // its own id.
    if (depth.fetch_sub(1, std::memory_order_relaxed) == 1 && enabled)
        owner.store(std::thread::id(), std::memory_order_relaxed);
    if (enabled)
        section.unlock();
}

} // namespace Tessera
