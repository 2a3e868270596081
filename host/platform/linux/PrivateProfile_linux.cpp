#include "platform/PrivateProfile.h"

#include "platform/ProfileText.h"
#include "common/WholeFile.h"

#include <mutex>
#include <optional>
#include <string_view>

namespace sonaro
{

using Tessera::Platform::readWholeFile;
using Tessera::Platform::replaceWholeFile;
using Tessera::Platform::WholeFileRead;

namespace
{
std::optional<std::string> readValue(const std::string& section, const std::string& key,
                                     const std::string& path)
{
    std::string bytes;
    if (readWholeFile(path, bytes, PrivateProfile::maxFileBytes) != WholeFileRead::ok)
        return std::nullopt;
    return ProfileText(bytes).find(section, key);
}

/** Serialises this process's read-modify-write cycles, as Windows does for
    its private-profile calls; readers need no lock because files are only
    ever replaced whole. */
std::mutex& writeLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

std::string PrivateProfile::getString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue, const std::string& path,
                                      std::size_t bufferChars)
{
    if (bufferChars == 0)
        return {};
    const auto value = readValue(section, key, path);
    return ProfileText::cutToUtf16Units(value ? *value : defaultValue, bufferChars - 1);
}

int PrivateProfile::getInt(const std::string& section, const std::string& key, int defaultValue,
                           const std::string& path)
{
    const auto value = readValue(section, key, path);
    return value ? ProfileText::toInt(*value, defaultValue) : defaultValue;
}

bool PrivateProfile::writeString(const std::string& section, const std::string& key,
                                 const std::string& value, const std::string& path)
{
    std::lock_guard<std::mutex> guard(writeLock());
    std::string bytes;
    unsigned mode = 0644;
    const auto loaded = readWholeFile(path, bytes, PrivateProfile::maxFileBytes, &mode);
    if (loaded == WholeFileRead::failed)
        return false; // an unreadable or foreign file is left as it is
    ProfileText text(loaded == WholeFileRead::ok ? std::string_view(bytes) : std::string_view());
    if (!text.set(section, key, value))
        return false;
    return replaceWholeFile(path, text.text(), mode);
}

} // namespace sonaro
