/*
 * Tests that a CardWatch posts a message when a card it watches leaves or returns to the listing.
 * Machine supplies the listings through the callable given to the watch, and Recorder stands as
 * the page that collects what is posted. A test changes Machine, then pumps the message loop until
 * the expected answers or enough further listings have come, and last compares the answers.
 */
#include "engine/CardWatch.h"

#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace sonaro;

namespace
{
struct Recorder : juce::MessageListener
{
    // Runs while the test pumps the message loop, on the same thread that reads answers, so the
    // vector needs no lock.
    void handleMessage(const juce::Message& m) override
    {
        if (auto* my = dynamic_cast<const MyMessage*>(&m))
            answers.push_back({my->code, my->intValue, my->text1.toStdString(), my->text2.toStdString()});
    }
    struct Answer
    {
        int code, value;
        std::string which, name;
        bool operator==(const Answer&) const = default;
    };
    std::vector<Answer> answers;
};

/** The machine's cards as a test changes them; counts the listings. */
struct Machine
{
    SoundCardFilters list()
    {
        std::lock_guard guard(lock);
        ++listings;
        return cards;
    }
    void set(SoundCardFilters next)
    {
        std::lock_guard guard(lock);
        cards = std::move(next);
    }
    int listingCount()
    {
        std::lock_guard guard(lock);
        return listings;
    }
    // Guards both cards and listings, so that a listing and its count go together even when the
    // watch lists from another thread.
    std::mutex lock;
    SoundCardFilters cards;
    int listings = 0;
};

SoundCardFilters withMicrophone(bool present)
{
    SoundCardFilters cards;
    cards.render = {{"hw:0,0", "PCI\\1", "Headphones", 0, {}}, {"pulse:hdmi", "PULSE\\hdmi", "HDMI", 0, {}}};
    if (present)
        cards.capture = {{"pulse:usb-mic", "USB\\VID_1", "USB Microphone", 0, {}}};
    return cards;
}
} // namespace

TEST(CardWatch, TellsThePageWhenTheEnginesMicrophoneGoesAndComesBack)
{
    Machine machine;
    machine.set(withMicrophone(true));
    Recorder page;
    CardWatch watch([&] { return machine.list(); }, page, 2);
    watch.watch({"hw:0,0", "pulse:usb-mic"}, withMicrophone(true));

    const auto answers = [&](size_t n)
    {
        // Gives up after 500 passes, so a message that does not come fails the assertion instead
        // of hanging the test.
        for (int i = 0; i < 500 && page.answers.size() < n; ++i)
            sonaro::test::dispatchPendingMessages();
        return page.answers.size();
    };
    machine.set(withMicrophone(false));
    ASSERT_EQ(answers(1), 1u);
    machine.set(withMicrophone(true));
    ASSERT_EQ(answers(2), 2u);
    // The first answer carries the name although the card is already missing from the listing, so
    // the name must have been kept from an earlier one.
    EXPECT_EQ(page.answers, (std::vector<Recorder::Answer>{{43, 0, "input", "USB Microphone"},
                                                           {43, 1, "input", "USB Microphone"}}));

    // Nothing changes: a few more listings say nothing.
    const int listed = machine.listingCount();
    for (int i = 0; i < 500 && machine.listingCount() < listed + 5; ++i)
        sonaro::test::dispatchPendingMessages();
    ASSERT_GE(machine.listingCount(), listed + 5);
    EXPECT_EQ(page.answers.size(), 2u);

    // A watch of the headphones alone: the microphone going is not told.
    watch.stopWatching();
    watch.watch({"hw:0,0", ""}, withMicrophone(true));
    machine.set(withMicrophone(false));
    // Counted after the change, so the five further listings waited for below all lack the
    // microphone: list and set take the same lock.
    const int again = machine.listingCount();
    for (int i = 0; i < 500 && machine.listingCount() < again + 5; ++i)
        sonaro::test::dispatchPendingMessages();
    ASSERT_GE(machine.listingCount(), again + 5);
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(page.answers.size(), 2u);
}

TEST(CardWatch, TellsThePageOnceWhenTheSoundServerIsGone)
{
    Machine machine;
    machine.set(withMicrophone(true));
    Recorder page;
    CardWatch watch([&] { return machine.list(); }, page, 2);
    watch.watch({"hw:0,0", "pulse:usb-mic"}, withMicrophone(true));

    // The server stops: only the ALSA card is listed.
    SoundCardFilters alsaOnly;
    // capture stays empty and no path begins with "pulse:", which is how a stopped server looks to
    // the watch.
    alsaOnly.render = {{"hw:0,0", "PCI\\1", "Headphones", 0, {}}};
    machine.set(alsaOnly);
    for (int i = 0; i < 500 && page.answers.size() < 2; ++i)
        sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(page.answers.size(), 2u);
    EXPECT_EQ(page.answers[0], (Recorder::Answer{44, 0, "", ""}));
    EXPECT_EQ(page.answers[1], (Recorder::Answer{43, 0, "input", "USB Microphone"}));

    // Told once while it stays away.
    const int listed = machine.listingCount();
    for (int i = 0; i < 500 && machine.listingCount() < listed + 5; ++i)
        sonaro::test::dispatchPendingMessages();
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(page.answers.size(), 2u);
}
