/*
 * Runs one recording slot: its buttons start and end a take, open and close playback, and copy the
 * take elsewhere. The button states come from three facts, isRecording(), isOutputOpen() and
 * takeReady, so the handlers that change one of them call updateButtons() afterwards. A recording
 * becomes the slot's take only through take.commit(); on any result but `replaced` the view goes
 * back to the slot's file. The record button and the view's onDeviceLost both lead to
 * stopRecording().
 */
#include "studio/RecordCell.h"

#include "settings/MyMessage.h"

namespace sonaro
{
namespace
{
juce::Path circle()
{
    juce::Path p;
    p.addEllipse(0.0f, 0.0f, 20.0f, 20.0f);
    return p;
}

juce::Path square()
{
    juce::Path p;
    p.addRectangle(0.0f, 0.0f, 20.0f, 20.0f);
    return p;
}

juce::Path triangle()
{
    juce::Path p;
    p.addTriangle(0.0f, 0.0f, 20.0f, 10.0f, 0.0f, 20.0f);
    return p;
}

// The first flag leaves the button's bounds alone and the second keeps the shape's proportions, so
// the 20 x 20 paths give only the form and are scaled into the 40 x 40 bounds from resized().
void setShape(juce::ShapeButton& button, const juce::Path& shape)
{
    button.setShape(shape, false, true, true);
}

// The messages are not ASCII, which a juce::String made straight from a `const char*` expects.
juce::String text(const char* utf8)
{
    return juce::String::fromUTF8(utf8);
}
} // namespace

RecordCell::RecordCell(const juce::File& wavFolder, const juce::String& fileName, int cellNumber,
                       const juce::File& imagesFolder, StudioPrompts& studioPrompts)
    : number(cellNumber), take(wavFolder, fileName), prompts(studioPrompts)
{
    setName("RecordCell" + juce::String(number));
    const auto saveImage = juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile("save-record-icon.png"));
    // One picture serves all three states; only the pressed one is dimmed, to 0.8 opacity. It is
    // scaled to the button, not the button to it.
    saveButton.setImages(false, true, true, saveImage, 1.0f, {}, saveImage, 1.0f, {}, saveImage, 0.8f,
                         {});
    // The casts give the list one element type, as shape and image buttons have different ones.
    for (juce::Button* button : {(juce::Button*) &recordButton, (juce::Button*) &playButton,
                                 (juce::Button*) &saveButton})
    {
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        button->addListener(this);
        addAndMakeVisible(button);
    }
    addAndMakeVisible(takeView);
    // The view is a member of this cell, so its callback cannot outlive the captured `this`.
    takeView.getThumbnailComp().onDeviceLost = [this] { stopRecording(true); };
    updateButtons();
}

RecordCell::~RecordCell()
{
    // An active take is finished like a stop, so a clean take is kept.
    if (isRecording())
    {
        // Goes to the view directly, because the cell's own stopRecording() would load the take
        // and might show a message for a slot that is going away.
        const auto result = takeView.getThumbnailComp().stopRecording();
        take.commit(result.samples, result.streamFailed);
    }
    for (juce::Button* button : {(juce::Button*) &recordButton, (juce::Button*) &playButton,
                                 (juce::Button*) &saveButton})
        button->removeListener(this);
}

bool RecordCell::isRecording() const
{
    return takeView.getThumbnailComp().isRecording();
}

void RecordCell::resized()
{
    recordButton.setBounds(0, 0, 40, 40);
    playButton.setBounds(0, 50, 40, 40);
    saveButton.setBounds(0, 100, 40, 40);
    takeView.setBounds(40, 0, getWidth() - 40, 200);
}

void RecordCell::buttonClicked(juce::Button* button)
{
    if (button == &recordButton)
    {
        if (isRecording())
            stopRecording(false);
        else
            startRecording();
    }
    else if (button == &playButton)
    {
        togglePlayback();
    }
    else if (button == &saveButton)
    {
        saveTake();
    }
}

void RecordCell::startRecording()
{
    // takeReady is left as it is: if the start fails, it tells below that there was a take to load
    // back.
    takeView.unloadTake();
    switch (takeView.getThumbnailComp().startRecording(take))
    {
    case DemoThumbnailComp::Start::started:
        break;
    case DemoThumbnailComp::Start::noDevice:
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon, text("打开录音设备失败!"));
        break;
    case DemoThumbnailComp::Start::fileFailed:
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                            text("无法写入录音文件，请检查磁盘空间和 wav 文件夹的权限。"));
        break;
    }
    // A take that was playing before stays loaded unless the new one replaces it.
    if (!isRecording() && takeReady)
        takeReady = takeView.loadTake();
    updateButtons();
}

void RecordCell::stopRecording(bool deviceLost)
{
    auto& view = takeView.getThumbnailComp();
    // The recording has to end first, as commit() decides by its sample count and stream state.
    const auto result = view.stopRecording();
    const auto commit = take.commit(result.samples, result.streamFailed);

    // Loaded whatever commit() returned, so the slot plays the file that now stands, new or old.
    takeReady = takeView.loadTake();
    // The thumbnail still holds the waveform of the recording just made, which is right only if
    // that became the take.
    if (commit != TakeFile::Commit::replaced)
        view.showFile(take.getFile());
    updateButtons();

    // At most one message appears, the gravest first. If the device goes away on a full disk, the
    // user reads of the failed write; if it goes away before any sound came, of the device and not
    // of the empty take.
    if (commit == TakeFile::Commit::writeFailed)
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                            text("录音没有完整写入磁盘（磁盘已满或无法写入），原来的录音已保留。"));
    else if (deviceLost)
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                            text("录音设备已断开，录音已停止。"));
    else if (commit == TakeFile::Commit::empty)
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                            text("没有录到声音，原来的录音已保留。"));
    else if (!takeReady)
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon, text("无法读取录音文件!"));
}

void RecordCell::togglePlayback()
{
    if (takeView.isOutputOpen())
        takeView.closeOutput();
    else if (!takeView.openOutput())
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon, text("打开播放设备失败!"));
    updateButtons();
}

void RecordCell::saveTake()
{
    // The answer may come after this slot has been deleted. The pointer is null then, and the
    // chosen target is ignored.
    juce::Component::SafePointer<RecordCell> self(this);
    prompts.chooseSaveTarget([self](const juce::File& target) {
        if (self == nullptr)
            return;
        switch (self->take.saveCopyTo(target))
        {
        case TakeFile::Save::saved:
            self->prompts.showMessage(juce::MessageBoxIconType::InfoIcon, text("保存成功!"));
            break;
        case TakeFile::Save::noTake:
            self->prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                                      text("无法读取录音文件!"));
            break;
        case TakeFile::Save::targetFailed:
            self->prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                                      text("保存失败，无法写入所选位置!"));
            break;
        }
    });
}

void RecordCell::handleMessage(const juce::Message& message)
{
    auto* myMessage = dynamic_cast<const MyMessage*>(&message);
    if (myMessage == nullptr || myMessage->code != 40)
        return;
    // The take has played to its end.
    if (takeView.isOutputOpen())
        takeView.closeOutput();
    updateButtons();
}

void RecordCell::updateButtons()
{
    const bool recording = isRecording();
    const bool outputOpen = takeView.isOutputOpen();

    setShape(recordButton, recording ? square() : circle());
    recordButton.setEnabled(!outputOpen);

    setShape(playButton, outputOpen ? square() : triangle());
    // An open output does not count here: the play button must stay enabled while it shows the
    // square, or playback could not be stopped.
    const bool canPlay = !recording && takeReady;
    playButton.setEnabled(canPlay);
    const auto playColour = canPlay ? juce::Colour(0xff90ee90) : juce::Colours::grey;
    playButton.setColours(playColour, playColour.brighter(0.2f), playColour.darker(0.2f));

    saveButton.setEnabled(!recording && takeReady);
    repaint();
}

} // namespace sonaro
