/*
 * Runs a real LocalSoundList, with its thread, against a fake keyboard hook, an in-memory registry
 * and a fake player. A key pressed on the fake hook should pass the master switch, find its
 * binding and start the player, whose recorded arguments are then compared. The last test checks
 * that the destructor can end the thread in either state of the hook.
 */
#include "soundpad/LocalSoundList.h"

#include "platform/fakes/MemoryRegistry.h"
#include "soundpad/test/FakeKeyboardHook.h"
#include "soundpad/test/FakeSoundPadPrompts.h"
#include "soundpad/test/SoundPadFolder.h"

#include <gtest/gtest.h>

using sonaro::test::utf8;

namespace
{

// Key codes carry the key's number above the low 16 bits, so 0x63 becomes 0x630000.
constexpr int numberPad3 = 0x63 << 16;

class LocalSoundListTest : public testing::Test
{
protected:
    LocalSoundListTest()
    {
        // The list is given only the program folder, so the binding has to be in the hotkey file
        // before makeList() is called.
        folder.addSounds(utf8("掌声"), {"a"});
        folder.installFakePlayer();
        sonaro::HotkeyTable table;
        table.set(numberPad3, utf8("掌声\\a"));
        table.save(folder.hotkeyFile());
    }

    std::unique_ptr<LocalSoundList> makeList()
    {
        auto fakeHook = std::make_unique<sonaro::test::FakeKeyboardHook>();
        auto fakeRegistry = std::make_unique<sonaro::MemoryRegistry>();
        // The list takes ownership of both fakes, so these pointers are fetched before the move
        // and are valid only while the list lives.
        hook = fakeHook.get();
        registry = fakeRegistry.get();
        return std::make_unique<LocalSoundList>(folder.root, prompts, std::move(fakeHook),
                                                std::move(fakeRegistry));
    }

    sonaro::test::SoundPadFolder folder;
    sonaro::test::FakeSoundPadPrompts prompts;
    sonaro::test::FakeKeyboardHook* hook = nullptr;
    sonaro::MemoryRegistry* registry = nullptr;
};

} // namespace

TEST_F(LocalSoundListTest, ABoundKeyPlaysItsSoundWhileTheSwitchIsOn)
{
    auto list = makeList();
    hook->press(numberPad3);
    EXPECT_EQ(
        folder.playerArguments(),
        sonaro::test::strings({"-f", "32768", folder.sound(utf8("掌声"), "a").getFullPathName()}));
    // The thread writes this value before it installs the hook, so it is already there once a key
    // has played.
    EXPECT_EQ(registry->getDword("Control Panel\\Desktop", "LowLevelHooksTimeout"), 5000u);
}

TEST_F(LocalSoundListTest, WithTheSwitchOffNoKeyPlays)
{
    auto list = makeList();
    list->setHotkeySwitch(false);
    hook->press(numberPad3);
    // Nothing signals that a sound did not start; the wait gives a wrongly started player time to
    // leave its file.
    juce::Thread::sleep(300);
    EXPECT_FALSE(folder.argsFile().exists());
}

TEST_F(LocalSoundListTest, ShutsDownWhetherOrNotTheHookCouldBeInstalled)
{
    for (const bool installs : {true, false})
    {
        auto fakeHook = std::make_unique<sonaro::test::FakeKeyboardHook>();
        fakeHook->installs = installs;
        // The list owns the hook after the move, so seen may be read only until list.reset().
        auto* seen = fakeHook.get();
        auto list = std::make_unique<LocalSoundList>(folder.root, prompts, std::move(fakeHook),
                                                     std::make_unique<sonaro::MemoryRegistry>());
        // The thread starts in the constructor but reaches install() in its own time; this waits
        // up to 200 x 5 ms, one second. The flag is expected in both cases, so it records the
        // attempt, not its success.
        for (int i = 0; i < 200 && !seen->installed; ++i)
            juce::Thread::sleep(5);
        EXPECT_TRUE(seen->installed) << "the hook thread runs from construction";
        list.reset(); // must return: quit() ends run(), a failed install ends the thread
    }
}
