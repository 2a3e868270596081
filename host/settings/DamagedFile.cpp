/*
 * Reads XML settings files and, when one is not whole, secures its bytes before picking out what
 * is still usable. readXmlSettingsFile() decides between read, missing and damaged, and calls
 * keepDamagedFile() for the last. The original file is only read here, never changed. The caller
 * builds the user's message from the result with damagedFileNotice().
 */
#include "settings/DamagedFile.h"

#include "settings/WholeTextFile.h"
#include "settings/XmlText.h"

namespace sonaro
{

DamagedFileCopy keepDamagedFile(const juce::File& file, juce::Time when)
{
    juce::MemoryBlock bytes;
    // An unreadable file gives the empty result: not kept and not new.
    if (!file.loadFileAsData(bytes))
        return {};

    const auto folder = file.getParentDirectory();
    const auto prefix = file.getFileName() + ".damaged-";
    for (const auto& earlier : folder.findChildFiles(juce::File::findFiles, false, prefix + "*"))
    {
        // Comparing sizes first avoids loading copies that cannot match.
        if (earlier.getSize() != (juce::int64) bytes.getSize())
            continue;
        juce::MemoryBlock earlierBytes;
        if (earlier.loadFileAsData(earlierBytes) && earlierBytes == bytes)
            return {earlier, false};
    }

    const auto stamp = prefix + when.formatted("%Y%m%d-%H%M");
    // The first name has no number, the next ones end in -2 up to -999. A write that fails ends
    // the search, and no further name is tried.
    for (int n = 1; n < 1000; ++n)
    {
        const auto copy = folder.getChildFile(n == 1 ? stamp : stamp + "-" + juce::String(n));
        if (copy.exists())
            continue;
        if (replaceFileBytes(copy, bytes.getData(), bytes.getSize()))
            return {copy, true};
        return {};
    }
    return {};
}

juce::String damagedFileNotice(const juce::String& what, const juce::File& file, const juce::String& kept,
                               const DamagedFileCopy& copy)
{
    auto text = what + juce::String::fromUTF8("文件已损坏: ") + file.getFullPathName() + "\n";
    text << juce::String::fromUTF8("已读出并保留其中完整的部分: ") << kept << "\n";
    if (copy.isKept())
        text << juce::String::fromUTF8("原文件已备份为: ") << copy.copy.getFullPathName();
    else
        text << juce::String::fromUTF8("无法备份原文件, 程序不会改写它。");
    return text;
}

SettingsFileRead readXmlSettingsFile(const juce::File& file, std::int64_t maxBytes,
                                     const std::function<bool(const juce::String& text)>& readWhole,
                                     const std::function<void(const juce::XmlElement& item)>& salvage)
{
    SettingsFileRead found;
    // A folder at this path is not missing: it goes on and ends up as damaged.
    if (!file.exists() || (file.existsAsFile() && file.getSize() == 0))
        return found;

    juce::MemoryBlock bytes;
    // A file above maxBytes is not loaded, so bytes stays empty and nothing is salvaged below,
    // though keepDamagedFile() reads the file itself and still copies it.
    if (file.getSize() <= maxBytes && file.loadFileAsData(bytes))
        if (const auto text = textFromBytes(bytes.getData(), bytes.getSize()))
            // A file cut between two items parses, but is not whole.
            if (endsWithRootClosingTag(*text) && readWhole(*text))
            {
                found.state = SettingsFileRead::State::read;
                return found;
            }

    found.state = SettingsFileRead::State::damaged;
    found.copy = keepDamagedFile(file);
    if (bytes.getSize() > 0)
        for (const auto& item : salvageXmlElements(bytes.getData(), bytes.getSize()))
            salvage(*item);
    return found;
}

} // namespace sonaro
