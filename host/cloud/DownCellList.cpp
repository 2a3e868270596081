/*
 * Keeps the download items, saves them to the record file after each change, and shows them as a
 * grid of cells. Changing items does not touch the cells: rebuildCells() makes new ones, and
 * layOut() must follow to place them.
 */
#include "cloud/DownCellList.h"

#include "cloud/DownRecord.h"

DownCellList::DownCellList(const juce::File& imagesFolder, juce::File recordFile_)
    : recordFile(std::move(recordFile_))
{
    const auto load = [&imagesFolder](const char* name)
    { return juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile(name)); };
    // The order must match the fields of DownCell::Images. The images are loaded before any cell
    // refers to them.
    images = {load("down-effect-icon.png"), load("down-sound-icon.png"), load("success-icon.png"),
              load("fail-icon.png")};
    items = DownRecord::read(recordFile, &recordRead);
    rebuildCells();
}

void DownCellList::writeRecord()
{
    // When the record was damaged and no copy could be kept, writing would destroy its only bytes.
    if (recordRead.isDamaged() && !recordRead.copy.isKept())
        return;
    DownRecord::write(recordFile, items);
}

void DownCellList::insertAtTop(const DownloadItem& item)
{
    const juce::ScopedLock guard(lock);
    items.insert(0, item);
    writeRecord();
}

void DownCellList::setStatus(const juce::String& id, int status)
{
    const juce::ScopedLock guard(lock);
    for (auto& item : items)
        if (item.id == id)
            item.status = status;
    writeRecord();
}

juce::Array<DownloadItem> DownCellList::getItems() const
{
    const juce::ScopedLock guard(lock);
    return items;
}

void DownCellList::rebuildCells()
{
    cells.clear();
    // getItems() returns a copy, so the lock is not held while cells are made.
    for (const auto& item : getItems())
        addAndMakeVisible(cells.add(new DownCell(item, images)));
}

void DownCellList::layOut(int contentWidth)
{
    const int columns = juce::jmax(1, contentWidth / cellPitchX);
    for (int i = 0; i < cells.size(); ++i)
        cells[i]->setBounds((i % columns) * cellPitchX, (i / columns) * cellPitchY, 140, 50);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (cells.size() + columns - 1) / columns;
    setSize(contentWidth, rows * cellPitchY);
}
