#include "studio/DemoThumbnailComp.h"
#include "studio/testing/FakeRecordDevice.h"

#include <gtest/gtest.h>

namespace
{
using sonaro::DemoThumbnailComp;
using sonaro::test::FakeRecordDevice;

const juce::Colour background(0xff555555);

/** A view 710 x 200 (a slot's take view) whose recorder a fake device feeds. */
class DemoThumbnailCompTest : public testing::Test
{
protected:
    DemoThumbnailCompTest()
    {
        folder.createDirectory();
        formats.registerBasicFormats();
        view.setSize(710, 200);
        view.getRecorder().audioDeviceAboutToStart(&device);
    }
    ~DemoThumbnailCompTest() override
    {
        view.getRecorder().stop();
        folder.deleteRecursively();
    }

    /** Records `seconds` of the device's loud sine (whole blocks of 441 samples). */
    void record(double seconds, bool thenStop = true)
    {
        ASSERT_TRUE(view.getRecorder().start(folder.getChildFile("take.flac")));
        // Half a second at a time, with a pause in which the writer's thread drains its
        // buffer (32768 samples).
        for (int fed = 0; fed < (int) (seconds * 100); fed += 50)
        {
            device.deliver(view.getRecorder(), juce::jmin(50, (int) (seconds * 100) - fed));
            juce::Thread::sleep(20);
        }
        if (thenStop)
        {
            view.getRecorder().stop();
            view.resized();
        }
    }

    juce::Image paint()
    {
        juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
        return image;
    }

    /** True when column x of the waveform area (rows 10 to 60, above the middle line)
        holds any pixel that is not the background. */
    static bool columnHasWaveform(const juce::Image& image, int x)
    {
        for (int y = 10; y < 60; ++y)
            if (image.getPixelAt(x, y) != background)
                return true;
        return false;
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("sonaro-thumbnail-test-" + juce::Uuid().toString(), "");
    juce::AudioFormatManager formats;
    juce::AudioTransportSource transport;
    DemoThumbnailComp view{formats, transport};
    FakeRecordDevice device{44100.0, 2, 441};
};

TEST_F(DemoThumbnailCompTest, AnEmptyViewShowsOnlyTheMiddleLine)
{
    const auto image = paint();
    EXPECT_EQ(image.getPixelAt(300, 40), background);
    // The line across the middle of the area above the 14-pixel scroll bar band.
    EXPECT_EQ(image.getPixelAt(300, (200 - 14) / 2), juce::Colour(0xffadd8e6));
}

TEST_F(DemoThumbnailCompTest, AShortTakeIsDrawnTwentyPixelsPerSecondWide)
{
    device.amplitude = 0.95;
    record(2.0);
    EXPECT_EQ(view.getVisibleRange().getStart(), 0.0);
    const auto image = paint();
    // Two seconds from x 2 (the 2-pixel inset): 40 pixels.
    EXPECT_TRUE(columnHasWaveform(image, 5));
    EXPECT_TRUE(columnHasWaveform(image, 38));
    for (int x = 46; x < 700; x += 7)
        ASSERT_FALSE(columnHasWaveform(image, x)) << "column " << x;
}

TEST_F(DemoThumbnailCompTest, WhileRecordingTheViewShowsTheLastWidthOfTheTake)
{
    record(60.0, false);
    view.update();
    // 710 pixels at 20 per second: 35.5 s ending where the take has got to (60 s
    // unless the writer's thread fell behind and blocks were lost).
    const double recorded = view.getRecorder().getSamplesRecorded() / 44100.0;
    ASSERT_GT(recorded, 40.0);
    EXPECT_NEAR(view.getVisibleRange().getStart(), recorded - 35.5, 1e-9);
    EXPECT_NEAR(view.getVisibleRange().getEnd(), recorded, 1e-9);
    EXPECT_TRUE(columnHasWaveform(paint(), 700));
}

TEST(DemoThumbnailCompDisk, UnderAMinuteOfTheTakeLeftIsLow)
{
    // A minute of 16-bit stereo at 44100 Hz: 60 * 44100 * 4 = 10 584 000 bytes.
    EXPECT_TRUE(DemoThumbnailComp::isDiskLow(10583999, 44100.0));
    EXPECT_FALSE(DemoThumbnailComp::isDiskLow(10584000, 44100.0));
    EXPECT_TRUE(DemoThumbnailComp::isDiskLow(0, 48000.0));
    EXPECT_FALSE(DemoThumbnailComp::isDiskLow(0, 0.0)); // no device: nothing recorded
}

TEST_F(DemoThumbnailCompTest, WhileATakeFillsTheDiskTheViewWarnsAndStopsWarningAfterIt)
{
    juce::int64 freeBytes = juce::int64(1) << 32;
    juce::File asked;
    view.freeBytesOn = [&](const juce::File& folderAsked) {
        asked = folderAsked;
        return freeBytes;
    };
    const auto top = [this] { return paint().getPixelAt(300, 12); };
    record(1.0, false);
    view.update();
    EXPECT_EQ(asked, folder);
    EXPECT_FALSE(view.isShowingLowDiskWarning());
    const auto before = top();

    freeBytes = 30 * 44100 * 4; // half a minute left
    for (int i = 0; i < 10; ++i)
        view.update(); // checked about once a second (every tenth tick)
    EXPECT_TRUE(view.isShowingLowDiskWarning());
    EXPECT_NE(top(), before);

    view.stopRecording();
    EXPECT_FALSE(view.isShowingLowDiskWarning());
}

} // namespace
