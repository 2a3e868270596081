/*
 * Draws one download from a copy of its item, taken when the cell is made. A later status change
 * in the list therefore shows only in a newly made cell. The mouse handlers flip one flag and
 * repaint, and paint() derives the rest from the item.
 */
#include "cloud/DownCell.h"

// The images are kept by reference, so they must outlive the cell.
DownCell::DownCell(const DownloadItem& item_, const Images& images_)
    : item(item_),
      displayName(item_.displayName()),
      kindText(DownloadItem::kindText(item_.kind)),
      statusText(DownloadItem::statusText(item_.status)),
      images(images_)
{
    setTooltip(tooltipFor(item));
    setSize(140, 50);
}

juce::String DownCell::tooltipFor(const DownloadItem& item)
{
    return juce::String::fromUTF8("名称:") + item.name + "\n" + juce::String::fromUTF8("类型:") +
           DownloadItem::kindText(item.kind) + "\n" + juce::String::fromUTF8("状态:") +
           DownloadItem::statusText(item.status) + "\n" + juce::String::fromUTF8("目录:") +
           item.category + "\n" + "ID:" + item.id;
}

void DownCell::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white.withAlpha(0.2f));
    g.drawImage(item.kind == DownloadItem::sound ? images.soundIcon : images.effectIcon, 0, 0, 20,
                50, 0, 0, 20, 50);
    g.setColour(findColour(juce::Label::textColourId));
    if (item.status == DownloadItem::downloading)
    {
        // The 50-pixel height is split here: 30 for the name and 20 for the small progress text.
        g.drawFittedText(displayName, 20, 0, 100, 30, juce::Justification::centred, 1);
        g.setFont(10.0f);
        g.drawFittedText(juce::String::fromUTF8("正在下载,稍等..."), 20, 30, 100, 20,
                         juce::Justification::centred, 1);
    }
    else
    {
        g.drawFittedText(displayName, 20, 0, 100, 50, juce::Justification::centred, 1);
        // Any status other than complete gets the fail icon. It fills the right edge, 120 + 20 =
        // 140, and is centred in height, 15 + 20 + 15 = 50.
        g.drawImage(item.status == DownloadItem::complete ? images.successIcon : images.failIcon,
                    120, 15, 20, 20, 0, 0, 20, 20);
    }
    // Drawn last so that the frame lies over the icons.
    if (hovered)
    {
        g.setColour(juce::Colours::white.withAlpha(0.6f));
        g.drawRect(getLocalBounds(), 1);
    }
}

void DownCell::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DownCell::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}
