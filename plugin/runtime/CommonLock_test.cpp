/*
 * Checks re-entrance, counting without blocking, and ignored leaves, using a second thread to
 * probe whether the lock is held.
 */
#include "runtime/CommonLock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace Tessera
{
namespace
{

// Needs its own thread because the holder could always enter again. A successful entry is undone
// on that same thread, and join makes entered ready to read.
bool tryFromAnotherThread(CommonLock& lock)
{
    bool entered = false;
    std::thread(
        [&]
        {
            entered = lock.tryEnter();
            if (entered)
                lock.leave();
        })
        .join();
    return entered;
}

TEST(CommonLock, EnabledLockIsReentrantAndKeepsOtherThreadsOut)
{
    CommonLock lock;
    EXPECT_TRUE(lock.isEnabled());
    lock.enter();
    lock.enter();
    EXPECT_EQ(lock.getDepth(), 2);
    EXPECT_FALSE(tryFromAnotherThread(lock));
    lock.leave();
    // One of two entries is left, so the depth is 1 and the lock is still held.
    EXPECT_FALSE(tryFromAnotherThread(lock));
    lock.leave();
    EXPECT_EQ(lock.getDepth(), 0);
    EXPECT_TRUE(tryFromAnotherThread(lock));
}

TEST(CommonLock, DisabledLockOnlyCountsAndNeverBlocks)
{
    CommonLock lock(false);
    EXPECT_FALSE(lock.isEnabled());
    {
        const std::lock_guard hold(lock);
        EXPECT_EQ(lock.getDepth(), 1);
        // The other thread takes the depth from 1 to 2 and back to 1.
        EXPECT_TRUE(tryFromAnotherThread(lock));
    }
    EXPECT_EQ(lock.getDepth(), 0);
}

TEST(CommonLock, LeavingTooOftenOrFromAnotherThreadIsIgnored)
{
    CommonLock lock;
    lock.leave();
    EXPECT_EQ(lock.getDepth(), 0);

    lock.enter();
    // The caller is not the owner, so neither depth nor mutex changes.
    std::thread([&] { lock.leave(); }).join();
    EXPECT_EQ(lock.getDepth(), 1);
    EXPECT_FALSE(tryFromAnotherThread(lock));
    lock.leave();
    EXPECT_TRUE(tryFromAnotherThread(lock));

    CommonLock disabled(false);
    disabled.leave();
    EXPECT_EQ(disabled.getDepth(), 0);
}

} // namespace
} // namespace Tessera
