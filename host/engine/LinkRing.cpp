#include "engine/LinkRing.h"

#include <cstring>

namespace sonaro
{

bool LinkRing::append(const void* source, std::size_t length)
{
    std::lock_guard guard(lock);
    if (length > capacity - filled)
        return false;
    std::memcpy(bytes.data() + filled, source, length);
    filled += length;
    return true;
}

std::size_t LinkRing::take(void* destination, std::size_t length)
{
    std::lock_guard guard(lock);
    if (length == 0 || filled < length)
        return 0;
    std::memcpy(destination, bytes.data(), length);
    std::memmove(bytes.data(), bytes.data() + length, filled - length);
    filled -= length;
    return length;
}

std::size_t LinkRing::fill() const
{
    std::lock_guard guard(lock);
    return filled;
}

void LinkRing::clear()
{
    std::lock_guard guard(lock);
    filled = 0;
}

} // namespace sonaro
