#include "cloud/LoadServiceConfiguration.h"

#include "cloud/ServiceConfig.h"
#include "cloud/ServiceConfigCipher.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"

#include <optional>
#include <vector>

namespace
{
/** UTF-16 text in the given byte order, or nothing when it is not well formed. */
std::optional<juce::String> fromUtf16(const std::uint8_t* bytes, std::size_t size, bool bigEndian)
{
    if (size % 2 != 0)
        return std::nullopt;
    std::vector<juce::juce_wchar> chars;
    for (std::size_t i = 0; i < size; i += 2)
    {
        const auto unit = bigEndian ? std::uint32_t(bytes[i] << 8 | bytes[i + 1])
                                    : std::uint32_t(bytes[i + 1] << 8 | bytes[i]);
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < size)
        {
            const auto next = bigEndian ? std::uint32_t(bytes[i + 2] << 8 | bytes[i + 3])
                                        : std::uint32_t(bytes[i + 3] << 8 | bytes[i + 2]);
            if (next < 0xDC00 || next > 0xDFFF)
                return std::nullopt;
            chars.push_back(juce::juce_wchar(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)));
            i += 2;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return std::nullopt;
        chars.push_back(juce::juce_wchar(unit));
    }
    chars.push_back(0);
    return juce::String(juce::CharPointer_UTF32(chars.data()));
}

std::optional<juce::String> plainText(const juce::MemoryBlock& plain)
{
    const auto* bytes = static_cast<const std::uint8_t*>(plain.getData());
    const std::size_t size = plain.getSize();
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return fromUtf16(bytes + 2, size - 2, false);
    if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return fromUtf16(bytes + 2, size - 2, true);
    std::size_t start = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;
    const auto* text = reinterpret_cast<const char*>(bytes + start);
    const int length = int(size - start);
    if (!juce::CharPointer_UTF8::isValidString(text, length))
        return std::nullopt;
    return juce::String::fromUTF8(text, length);
}
} // namespace

bool loadServiceConfiguration()
{
    const juce::File file(juce::String::fromUTF8(
        sonaro::ProgramFolder::pathFor(sonaro::DataPath::serviceConfiguration).c_str()));
    return loadServiceConfiguration(file, sonaro::ConfigurationKey::build());
}

bool loadServiceConfiguration(const juce::File& file, const sonaro::ConfigurationKey::Bytes& key)
{
    if (!file.existsAsFile() || file.getSize() > sonaro::ServiceConfigCipher::maxFileBytes)
        return false;
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return false;
    const auto plain = sonaro::ServiceConfigCipher::decrypt(bytes, key);
    if (!plain)
        return false;
    const auto text = plainText(*plain);
    if (!text)
        return false;
    auto config = ServiceConfig::fromDocument(*text);
    if (!config)
        return false;
    ServiceConfig::install(std::move(*config));
    return true;
}
