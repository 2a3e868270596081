#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Tessera
{

/** An owned, zero-terminated 8-bit text, or none.

    A string that holds nothing reads as "" (c_str() never answers null) with a
    length of 0. Storage is allocated in multiples of 8 bytes. Comparison is
    byte-wise and case-sensitive, ordered by unsigned byte values. */
class CommonString
{
public:
    /** Position answered by the searches when the character is not there. */
    static constexpr std::int32_t notFound = -1;

    CommonString() = default;
    /** A null pointer gives a string that holds nothing. */
    CommonString(const char* text);
    CommonString(std::string_view text);
    CommonString(const CommonString& other);
    CommonString(CommonString&& other) noexcept;
    CommonString& operator=(const CommonString& other);
    CommonString& operator=(CommonString&& other) noexcept;
    ~CommonString() = default;

    void assign(std::string_view text);
    void append(std::string_view text);
    /** Drops the storage: the string holds nothing afterwards. */
    void clear();

    const char* c_str() const { return text ? text.get() : ""; }
    std::string_view view() const { return {c_str(), static_cast<std::size_t>(size)}; }
    operator std::string_view() const { return view(); }

    std::int32_t length() const { return size; }
    bool isEmpty() const { return size == 0; }
    /** Bytes allocated, terminating zero included: 0 or a multiple of 8. */
    std::int32_t capacity() const { return allocated; }

    /** Position of the first occurrence of c at or after from, or notFound. */
    std::int32_t find(char c, std::int32_t from = 0) const;
    /** Position of the last occurrence of c, or notFound. */
    std::int32_t findLast(char c) const;
    /** Up to count bytes from start (clamped to the text); a negative count takes the rest. */
    CommonString substring(std::int32_t start, std::int32_t count = -1) const;

    /** Negative, 0 or positive as this text sorts before, equal to or after the other,
        comparing unsigned byte values; a shorter prefix sorts first. */
    int compare(std::string_view other) const;

    friend bool operator==(const CommonString& a, const CommonString& b)
    {
        return a.compare(b.view()) == 0;
    }
    friend bool operator==(const CommonString& a, std::string_view b) { return a.compare(b) == 0; }
    friend bool operator==(const CommonString& a, const char* b)
    {
        return a.compare(b ? std::string_view(b) : std::string_view()) == 0;
    }
    friend std::strong_ordering operator<=>(const CommonString& a, const CommonString& b)
    {
        return a.compare(b.view()) <=> 0;
    }

private:
    /** Makes room for length bytes plus the terminating zero, keeping the text. */
    void reserve(std::int32_t length);

    std::unique_ptr<char[]> text;
    std::int32_t size = 0;
    std::int32_t allocated = 0;
};

} // namespace Tessera
