/*
 * Keeps a tree of named keys with typed byte values in memory and converts it to and from the text
 * of a Windows registry export. Finding or creating a key checks the whole path before the tree is
 * touched. Writing goes depth first, one section for each key below the top, and picks the quoted,
 * dword or hex form by a value's type and bytes. Reading goes line by line: the header must come
 * first, a section line picks the key that the following value lines fill, and the first malformed
 * line gives up the whole text.
 */
#include "common/RegistryHive.h"

#include <algorithm>
#include <charconv>

namespace Tessera::Platform
{

namespace
{
constexpr std::string_view header = "Windows Registry Editor Version 5.00";

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is signed
// and count as control characters.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

/** Splits "a\b\c" into its names; false when one of them is not valid. */
bool splitPath(std::string_view path, std::vector<std::string_view>& names)
{
    // The names are views into path and usable only while its text lives. An empty path gives no
    // names and so means the top key.
    names.clear();
    if (path.empty())
        return true;
    for (std::size_t start = 0;;)
    {
        const auto end = path.find('\\', start);
        const auto name = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (!RegistryHive::isValidKeyName(name))
            return false;
        names.push_back(name);
        if (names.size() > RegistryHive::maxDepth)
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// ---- writing ----

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text)
    {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

void appendHexBytes(std::string& out, const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i)
            out += ',';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
}

void appendValue(std::string& out, const RegistryValue& v)
{
    // takeQuoted refuses control characters, so a string that holds one, such as a newline, is
    // written in the hex form with its type number instead.
    const bool plainText = v.type == RegistryValue::string &&
                           std::none_of(v.data.begin(), v.data.end(),
                                        [](std::uint8_t c) { return isControl(char(c)); });
    if (plainText)
        appendQuoted(out, std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size()));
    else if (v.type == RegistryValue::dword && v.data.size() == 4)
    {
        // 32 bits need at most eight hex digits, and to_chars adds no terminating zero. Padding
        // goes in front: 255 gives ff and is written as 000000ff.
        char text[9];
        const auto r = std::to_chars(text, text + 8, *v.asDword(), 16);
        out += "dword:";
        out.append(8 - std::size_t(r.ptr - text), '0');
        out.append(text, r.ptr);
    }
    else
    {
        out += v.type == RegistryValue::binary ? "hex:" : "hex(" + std::to_string(v.type) + "):";
        appendHexBytes(out, v.data);
    }
}

void appendValues(std::string& out, const RegistryKey& key)
{
    for (const auto& [name, value] : key.values())
    {
        appendQuoted(out, name);
        out += '=';
        appendValue(out, value);
        out += '\n';
    }
}

// The path is passed down in full because a section line names its key from the root. A key
// without values still gets its section, otherwise it would be missing after reading the text
// back.
void appendKey(std::string& out, const std::string& path, const RegistryKey& key)
{
    out += "\n[";
    out += path;
    out += "]\n";
    appendValues(out, key);
    for (const auto& [name, child] : key.subkeys())
        appendKey(out, path + "\\" + name, *child);
}

// ---- reading ----

/** Reads a quoted text with \\ and \" escapes from the front of line. */
std::optional<std::string> takeQuoted(std::string_view& line)
{
    // On success the closing quote and what stands before it are removed from line, so the caller
    // goes on with the rest; on failure line is left as it was.
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i < line.size(); ++i)
    {
        char c = line[i];
        if (c == '"')
        {
            line.remove_prefix(i + 1);
            return text;
        }
        if (c == '\\')
        {
            if (++i == line.size())
                return std::nullopt;
            c = line[i];
        }
        if (isControl(c))
            return std::nullopt;
        text += c;
    }
    return std::nullopt;
}

// Reads bytes of one or two hex digits separated by commas, with blanks allowed around them: "1,
// ff" gives 1 and 255. Empty text gives an empty list, not a failure.
std::optional<std::vector<std::uint8_t>> parseHexBytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    while (!text.empty())
    {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        unsigned value = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (r.ec != std::errc() || value > 0xFF || r.ptr - text.data() > 2)
            return std::nullopt;
        bytes.push_back(std::uint8_t(value));
        text.remove_prefix(std::size_t(r.ptr - text.data()));
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        if (text.empty())
            break;
        if (text.front() != ',')
            return std::nullopt;
        text.remove_prefix(1);
    }
    return bytes;
}

std::optional<RegistryValue> parseValue(std::string_view text)
{
    if (!text.empty() && text.front() == '"')
    {
        auto s = takeQuoted(text);
        if (!s || !text.empty())
            return std::nullopt;
        return RegistryValue::fromString(*s);
    }
    if (text.starts_with("dword:"))
    {
        text.remove_prefix(6);
        std::uint32_t v = 0;
        // The digits must reach the end of the text: ff gives 255, while 0x10 stops at the x and
        // is refused.
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.size() > 8)
            return std::nullopt;
        return RegistryValue::fromDword(v);
    }
    std::uint32_t type = RegistryValue::binary;
    if (text.starts_with("hex("))
    {
        text.remove_prefix(4);
        const auto r = std::from_chars(text.data(), text.data() + text.size(), type, 16);
        const auto left = std::string_view(r.ptr, std::size_t(text.data() + text.size() - r.ptr));
        if (r.ec != std::errc() || !left.starts_with("):"))
            return std::nullopt;
        text.remove_prefix(std::size_t(r.ptr - text.data()) + 2);
    }
    else if (text.starts_with("hex:"))
        text.remove_prefix(4);
    else
        return std::nullopt;
    auto bytes = parseHexBytes(text);
    if (!bytes)
        return std::nullopt;
    RegistryValue v;
    v.type = type;
    v.data = std::move(*bytes);
    return v;
}

// Also drops a carriage return at the end, so lines ending in CR LF read like those ending in LF.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
} // namespace

// Ignores the case of ASCII letters only, so Run and RUN are the same name under this order, while
// other bytes are compared as they are.
bool RegistryNameLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

// Stores the lowest byte first whatever the machine's byte order: 0x12345678 becomes 78 56 34 12,
// and asDword puts it together the same way.
RegistryValue RegistryValue::fromDword(std::uint32_t v)
{
    return {dword, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

RegistryValue RegistryValue::fromBinary(const void* bytes, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    return {binary, std::vector<std::uint8_t>(p, p + size)};
}

RegistryValue RegistryValue::fromString(std::string_view text)
{
    return {string, std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::optional<std::uint32_t> RegistryValue::asDword() const
{
    if (type != dword || data.size() != 4)
        return std::nullopt;
    return std::uint32_t(data[0]) | (std::uint32_t(data[1]) << 8) | (std::uint32_t(data[2]) << 16) |
           (std::uint32_t(data[3]) << 24);
}

RegistryKey* RegistryKey::subkey(std::string_view name) const
{
    const auto it = children.find(name);
    return it == children.end() ? nullptr : it->second.get();
}

// Each key is a heap object of its own, so the returned reference stays good while further subkeys
// are added, until this one is removed.
RegistryKey& RegistryKey::createSubkey(std::string_view name)
{
    if (auto* existing = subkey(name))
        return *existing;
    return *children.emplace(std::string(name), std::make_unique<RegistryKey>()).first->second;
}

// Destroys the key with everything below it; pointers obtained to those keys earlier must not be
// used afterwards.
bool RegistryKey::removeSubkey(std::string_view name)
{
    const auto it = children.find(name);
    if (it == children.end())
        return false;
    children.erase(it);
    return true;
}

const RegistryValue* RegistryKey::value(std::string_view name) const
{
    const auto it = valueMap.find(name);
    return it == valueMap.end() ? nullptr : &it->second;
}

void RegistryKey::setValue(std::string_view name, RegistryValue v)
{
    const auto it = valueMap.find(name);
    if (it != valueMap.end())
        it->second = std::move(v);
    else
        valueMap.emplace(std::string(name), std::move(v));
}

bool RegistryKey::removeValue(std::string_view name)
{
    const auto it = valueMap.find(name);
    if (it == valueMap.end())
        return false;
    valueMap.erase(it);
    return true;
}

bool operator==(const RegistryKey& a, const RegistryKey& b)
{
    // std::equal gets no end for b, so the counts must match first. Subkeys are compared by
    // content, not by pointer, and their names exactly, letter case included.
    if (a.valueMap != b.valueMap || a.children.size() != b.children.size())
        return false;
    return std::equal(a.children.begin(), a.children.end(), b.children.begin(),
                      [](const auto& x, const auto& y) { return x.first == y.first && *x.second == *y.second; });
}

// A backslash separates the names of a path, and a newline would break the section line in the
// text. The limit of 255 counts bytes, not characters.
bool RegistryHive::isValidKeyName(std::string_view name)
{
    return !name.empty() && name.size() <= 255 &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '\\' || isControl(c); });
}

// Null for a malformed path as well as for a missing key; the empty path gives the top key.
RegistryKey* RegistryHive::find(std::string_view path) const
{
    std::vector<std::string_view> names;
    if (!splitPath(path, names))
        return nullptr;
    auto* key = const_cast<RegistryKey*>(&top);
    for (auto name : names)
        if (!(key = key->subkey(name)))
            return nullptr;
    return key;
}

RegistryKey* RegistryHive::create(std::string_view path)
{
    std::vector<std::string_view> names;
    if (!splitPath(path, names))
        return nullptr;
    // The whole path has been checked by now, so a refused one leaves no half-made chain of keys.
    auto* key = &top;
    for (auto name : names)
        key = &key->createSubkey(name);
    return key;
}

bool RegistryHive::remove(std::string_view path)
{
    // Without a backslash the key hangs directly below the top; for a\b\c the parent is a\b, and c
    // is removed from it.
    const auto cut = path.rfind('\\');
    auto* parent = cut == std::string_view::npos ? &top : find(path.substr(0, cut));
    return parent && parent->removeSubkey(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string RegistryHive::toText() const
{
    std::string out(header);
    out += '\n';
    // Values set on the top key itself get its section; a hive without any
    // keeps the layout it always had.
    if (!top.values().empty())
    {
        out += "\n[";
        out += rootName;
        out += "]\n";
        appendValues(out, top);
    }
    for (const auto& [name, child] : top.subkeys())
        appendKey(out, std::string(rootName) + "\\" + name, *child);
    return out;
}

std::optional<RegistryHive> RegistryHive::fromText(std::string_view text)
{
    RegistryHive hive;
    // The key of the latest section line; null until the first one, which is how a value before
    // any section is refused.
    RegistryKey* section = nullptr;
    bool sawHeader = false;
    std::string joined;

    while (!text.empty())
    {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // A value line ending in a backslash goes on in the next line.
        joined.clear();
        // Each part loses its final backslash and the blanks around it. On the last line of the
        // text a backslash has nothing to join and stays.
        while (!line.empty() && trim(line).ends_with('\\') && !text.empty())
        {
            auto part = trim(line);
            joined.append(part.substr(0, part.size() - 1));
            end = text.find('\n');
            line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        if (!joined.empty())
        {
            joined.append(trim(line));
            line = joined;
        }
        line = trim(line);
        if (!sawHeader && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);

        if (line.empty() || line.front() == ';')
            continue;
        if (!sawHeader)
        {
            if (line != header)
                return std::nullopt;
            sawHeader = true;
            continue;
        }
        if (line.front() == '[')
        {
            // A lone [ fails here, so the length below cannot wrap around.
            if (line.back() != ']')
                return std::nullopt;
            auto path = line.substr(1, line.size() - 2);
            if (!path.starts_with(rootName))
                return std::nullopt;
            path.remove_prefix(rootName.size());
            // Without this check a longer name that merely starts with the root name would pass.
            if (!path.empty() && !path.starts_with('\\'))
                return std::nullopt;
            // A section that appears twice yields the same key, so its values are merged and the
            // later one wins.
            section = path.empty() ? &hive.top : hive.create(path.substr(1));
            if (!section)
                return std::nullopt;
            continue;
        }
        if (!section)
            return std::nullopt;
        std::string name;
        // The @ leaves the name empty, so @=... and ""=... set the same value.
        if (line.front() == '@')
            line.remove_prefix(1);
        else if (auto quoted = takeQuoted(line))
            name = std::move(*quoted);
        else
            return std::nullopt;
        if (line.empty() || line.front() != '=')
            return std::nullopt;
        line.remove_prefix(1);
        auto value = parseValue(line);
        if (!value)
            return std::nullopt;
        section->setValue(name, std::move(*value));
    }
    if (!sawHeader)
        return std::nullopt;
    return hive;
}

} // namespace Tessera::Platform
