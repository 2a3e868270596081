/*
 * Manages a zero-terminated text in a single heap block, with its length and the block's size kept
 * beside it. assign and append do the writing: they check the length, let reserve provide room,
 * copy the bytes and then set the terminator and size. Both first detect a source inside the
 * string's own block, since growing would free the bytes being copied. Searches, substring and
 * compare work on view(), so they follow the stored length and not the first zero byte.
 */
#include "runtime/CommonString.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace Tessera
{

namespace
{
constexpr std::int32_t granule = 8;

std::int32_t checkedLength(std::size_t length)
{
    // Room for the terminating zero and the rounding up to the next granule.
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 2 * granule))
        throw std::bad_alloc();
    return static_cast<std::int32_t>(length);
}
} // namespace

CommonString::CommonString(const char* source)
{
    // Null leaves the string without storage, whereas \"\" goes through assign and gets a block of
    // 8 bytes.
    if (source)
        assign(source);
}

CommonString::CommonString(std::string_view source)
{
    assign(source);
}

CommonString::CommonString(const CommonString& other)
{
    if (other.text)
        assign(other.view());
}

CommonString::CommonString(CommonString&& other) noexcept
    : text(std::move(other.text)), size(std::exchange(other.size, 0)),
      allocated(std::exchange(other.allocated, 0))
{
}

CommonString& CommonString::operator=(const CommonString& other)
{
    if (this != &other)
    {
        if (other.text)
            assign(other.view());
        else
            clear();
    }
    return *this;
}

CommonString& CommonString::operator=(CommonString&& other) noexcept
{
    if (this != &other)
    {
        text = std::move(other.text);
        // The source's size must drop to 0 along with its storage: view() pairs c_str() with size,
        // and a leftover size would reach past the end of the empty literal.
        size = std::exchange(other.size, 0);
        allocated = std::exchange(other.allocated, 0);
    }
    return *this;
}

// Changes only the storage, not size; the caller writes the new terminator. A length of 8 needs 9
// bytes, and (9 + 7) / 8 * 8 gives 16. The new block is allocated before the old one is touched,
// so a failed allocation leaves the text intact.
void CommonString::reserve(std::int32_t length)
{
    const std::int32_t needed = length + 1;
    if (text && needed <= allocated)
        return;
    const std::int32_t rounded = (needed + granule - 1) / granule * granule;
    auto grown = std::make_unique<char[]>(static_cast<std::size_t>(rounded));
    // The extra byte carries the terminating zero over.
    if (text)
        std::memcpy(grown.get(), text.get(), static_cast<std::size_t>(size) + 1);
    text = std::move(grown);
    allocated = rounded;
}

void CommonString::assign(std::string_view source)
{
    const std::int32_t length = checkedLength(source.size());
    if (text && source.data() >= text.get() && source.data() < text.get() + allocated)
    {
        // The source lies inside this string's own storage: copy it out first.
        CommonString copy(source);
        *this = std::move(copy);
        return;
    }
    reserve(length);
    if (length > 0)
        std::memcpy(text.get(), source.data(), static_cast<std::size_t>(length));
    text[static_cast<std::size_t>(length)] = '\0';
    size = length;
}

void CommonString::append(std::string_view source)
{
    if (text && source.data() >= text.get() && source.data() < text.get() + allocated)
    {
        // The copy lies outside this string's block, so the nested append takes the normal path.
        const CommonString copy(source);
        append(copy.view());
        return;
    }
    const std::int32_t length = checkedLength(static_cast<std::size_t>(size) + source.size());
    reserve(length);
    if (!source.empty())
        std::memcpy(text.get() + size, source.data(), source.size());
    text[static_cast<std::size_t>(length)] = '\0';
    size = length;
}

void CommonString::clear()
{
    text.reset();
    size = 0;
    allocated = 0;
}

std::int32_t CommonString::find(char c, std::int32_t from) const
{
    // A negative start counts as 0; a start beyond the text finds nothing.
    const auto at = view().find(c, static_cast<std::size_t>(std::max(from, 0)));
    return at == std::string_view::npos ? notFound : static_cast<std::int32_t>(at);
}

std::int32_t CommonString::findLast(char c) const
{
    const auto at = view().rfind(c);
    return at == std::string_view::npos ? notFound : static_cast<std::int32_t>(at);
}

CommonString CommonString::substring(std::int32_t start, std::int32_t count) const
{
    // Clamping start first keeps available from going negative. For \"name.ext\", start 50 becomes
    // 8 and leaves 0 bytes, so the result is empty.
    start = std::clamp(start, 0, size);
    const std::int32_t available = size - start;
    if (count < 0 || count > available)
        count = available;
    return CommonString(
        view().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

int CommonString::compare(std::string_view other) const
{
    // char_traits<char> compares as unsigned char, so bytes above 0x7F sort last.
    const int order = view().compare(other);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace Tessera
