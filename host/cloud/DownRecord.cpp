/*
 * Turns the list of downloads into the record text and back. Names and categories travel as
 * base-64 text, the other fields as plain attributes, and both parse and read build their items
 * through the same positional itemFrom. Reading a file has two paths: a whole document gives all
 * its items, while a damaged one gives the complete tags that could be picked out of it. Nothing
 * is kept between calls, so every function works on its arguments alone.
 */
#include "cloud/DownRecord.h"

#include "settings/WholeTextFile.h"
#include "settings/XmlText.h"

juce::String DownRecord::toBase64Text(const juce::String& text)
{
    // The count in front of the "." is of UTF-8 bytes, not characters: a single Chinese character
    // such as "雨" gives a count of 3.
    return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
}

juce::String DownRecord::fromBase64Text(const juce::String& encoded)
{
    // JUCE's decoder sizes its block by the count before the "."; a huge count
    // in a damaged file must not allocate that much.
    const auto count = encoded.upToFirstOccurrenceOf(".", false, false);
    // Nine digits at most keep the number small enough to convert, and digits only rules out a
    // sign; "999999999.A" passes both tests but fails the third, being above 16777216.
    if (!encoded.containsChar('.') || count.length() > 9 || !count.containsOnly("0123456789") ||
        count.getLargeIntValue() > maxFileBytes)
        return {};
    juce::MemoryBlock block;
    if (!block.fromBase64Encoding(encoded))
        return {};
    return juce::String::fromUTF8(static_cast<const char*>(block.getData()),
                                  static_cast<int>(block.getSize()));
}

juce::String DownRecord::text(const juce::Array<DownloadItem>& items)
{
    juce::String out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<down>\r\n";
    for (const auto& item : items)
        out << "    <item name=\"" << toBase64Text(item.name) << "\"  id=\"" << item.id
            << "\"  type=\"" << item.kind << "\" dir=\"" << toBase64Text(item.category)
            << "\"  status=\"" << item.status << "\" />\r\n";
    out << "</down>";
    return out;
}

namespace
{
DownloadItem itemFrom(const juce::XmlElement& element)
{
    const auto attribute = [&element](int index)
    {
        // A tag with too few attributes gives empty text for the rest, so its numbers read as 0
        // and its names as empty.
        return index < element.getNumAttributes() ? element.getAttributeValue(index) : juce::String();
    };
    DownloadItem item;
    item.name = DownRecord::fromBase64Text(attribute(0));
    item.id = attribute(1);
    item.kind = attribute(2).getIntValue();
    item.category = DownRecord::fromBase64Text(attribute(3));
    item.status = attribute(4).getIntValue();
    // No thread is working on an item that comes from the file, and the queue is not filled from
    // it.
    if (item.status == DownloadItem::downloading)
        item.status = DownloadItem::incomplete;
    return item;
}
} // namespace

juce::Array<DownloadItem> DownRecord::parse(const juce::String& text)
{
    juce::Array<DownloadItem> items;
    const auto root = sonaro::parseXml(text);
    if (root == nullptr)
        return items;
    for (const auto* element : root->getChildIterator())
        items.add(itemFrom(*element));
    return items;
}

juce::Array<DownloadItem> DownRecord::read(const juce::File& file, sonaro::SettingsFileRead* report)
{
    juce::Array<DownloadItem> items;
    auto found = sonaro::readXmlSettingsFile(
        file, maxFileBytes,
        [&](const juce::String& text) {
            // The text is checked before any item is added, so a false return leaves the list
            // empty and the salvage callback below can't add an item twice.
            const auto root = sonaro::parseXml(text);
            if (root == nullptr)
                return false;
            for (const auto* element : root->getChildIterator())
                items.add(itemFrom(*element));
            return true;
        },
        [&](const juce::XmlElement& element) {
            // Only items that name an id: a stray tag in the damage is no download.
            if (const auto item = itemFrom(element); item.id.isNotEmpty() && item.name.isNotEmpty())
                items.add(item);
        });
    // Counted after both callbacks have had their turn, because damagedNotice shows this number to
    // the user.
    found.itemsKept = items.size();
    if (report != nullptr)
        *report = found;
    return items;
}

juce::String DownRecord::damagedNotice(const juce::File& file, const sonaro::SettingsFileRead& found)
{
    return sonaro::damagedFileNotice(juce::String::fromUTF8("下载记录"), file,
                                     juce::String(found.itemsKept) + juce::String::fromUTF8(" 个下载"),
                                     found.copy);
}

bool DownRecord::write(const juce::File& file, const juce::Array<DownloadItem>& items)
{
    return sonaro::replaceTextFile(file, text(items));
}
