#include "cloud/DownRecord.h"

#include "settings/XmlText.h"

juce::String DownRecord::toBase64Text(const juce::String& text)
{
    return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
}

juce::String DownRecord::fromBase64Text(const juce::String& encoded)
{
    // JUCE's decoder sizes its block by the count before the "."; a huge count
    // in a damaged file must not allocate that much.
    const auto count = encoded.upToFirstOccurrenceOf(".", false, false);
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

juce::Array<DownloadItem> DownRecord::parse(const juce::String& text)
{
    juce::Array<DownloadItem> items;
    const auto root = sonaro::parseXml(text);
    if (root == nullptr)
        return items;
    for (const auto* element : root->getChildIterator())
    {
        const auto attribute = [element](int index)
        {
            return index < element->getNumAttributes() ? element->getAttributeValue(index)
                                                       : juce::String();
        };
        DownloadItem item;
        item.name = fromBase64Text(attribute(0));
        item.id = attribute(1);
        item.kind = attribute(2).getIntValue();
        item.category = fromBase64Text(attribute(3));
        item.status = attribute(4).getIntValue();
        if (item.status == DownloadItem::downloading)
            item.status = DownloadItem::incomplete;
        items.add(item);
    }
    return items;
}

juce::Array<DownloadItem> DownRecord::read(const juce::File& file)
{
    const auto text = sonaro::readTextFile(file, maxFileBytes);
    return text ? parse(*text) : juce::Array<DownloadItem>();
}

bool DownRecord::write(const juce::File& file, const juce::Array<DownloadItem>& items)
{
    const auto bytes = text(items);
    file.deleteFile();
    juce::FileOutputStream out(file, 16384);
    if (!out.openedOk())
        return false;
    out.writeText(bytes, false, false, nullptr);
    out.flush();
    return !out.getStatus().failed();
}
