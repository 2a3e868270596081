#pragma once

#include "cloud/DownCell.h"
#include "cloud/DownloadItem.h"
#include "settings/DamagedFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The list of downloads, newest first, one DownCell each, and its record
    file. The items and the record are guarded by the list lock; the cells
    are the message thread's. */
class DownCellList : public juce::Component
{
public:
    static constexpr int cellPitchX = 150, cellPitchY = 60;

    /** Reads the icons from imagesFolder and the items from recordFile (a damaged
        record is kept in a copy, DownRecord::read). */
    DownCellList(const juce::File& imagesFolder, juce::File recordFile);

    /** What reading the record found. A damaged record that could not be copied is
        never written over. */
    const sonaro::SettingsFileRead& getRecordRead() const { return recordRead; }
    const juce::File& getRecordFile() const { return recordFile; }

    /** Puts the item first and rewrites the record. */
    void insertAtTop(const DownloadItem& item);
    /** Every item of that id gets the status; the record is rewritten. */
    void setStatus(const juce::String& id, int status);
    juce::Array<DownloadItem> getItems() const;

    /** New cells for the items, in order. */
    void rebuildCells();
    /** Places the cells in columns of 150 for a viewport content width and
        sizes the list to hold them. */
    void layOut(int contentWidth);

    int getNumCells() const { return cells.size(); }
    DownCell* getCell(int index) const { return cells[index]; }

private:
    void writeRecord(); // under the lock

    juce::File recordFile;
    sonaro::SettingsFileRead recordRead;
    DownCell::Images images;
    juce::CriticalSection lock;
    juce::Array<DownloadItem> items; ///< guarded by lock
    juce::OwnedArray<DownCell> cells;
};
