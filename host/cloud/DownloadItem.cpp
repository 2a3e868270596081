/*
 * Creates download items and derives the names and texts shown for them. The two name functions
 * differ on purpose: for "a/b/c" displayName gives "b/c" and lastPathComponent gives "c".
 */
#include "cloud/DownloadItem.h"

DownloadItem DownloadItem::create(int kind, const juce::String& name, const juce::String& prefix)
{
    DownloadItem item;
    item.name = name;
    item.kind = kind;
    item.status = downloading;
    item.id = juce::Uuid().toDashedString();
    item.contentPrefix = prefix;
    return item;
}

juce::String DownloadItem::displayName() const
{
    return name.containsChar('/') ? name.fromFirstOccurrenceOf("/", false, false) : name;
}

juce::String DownloadItem::lastPathComponent() const
{
    // Without a separator both searches give -1, so the substring starts at 0 and is the whole
    // name.
    const int slash = juce::jmax(name.lastIndexOfChar('/'), name.lastIndexOfChar('\\'));
    return name.substring(slash + 1);
}

juce::String DownloadItem::kindText(int kind)
{
    // Any kind other than sound gets the effect text.
    return juce::String::fromUTF8(kind == sound ? "辅助音效" : "机架效果");
}

juce::String DownloadItem::statusText(int status)
{
    switch (status)
    {
    case downloading: return juce::String::fromUTF8("正在下载");
    case incomplete: return juce::String::fromUTF8("未完成");
    case failed: return juce::String::fromUTF8("下载失败");
    case complete: return juce::String::fromUTF8("下载完成");
    // An unknown number, as a record may hold, gives an empty text.
    default: return {};
    }
}

bool DownloadItem::operator==(const DownloadItem& other) const
{
    return name == other.name && kind == other.kind && status == other.status &&
           id == other.id && category == other.category && contentPrefix == other.contentPrefix;
}
