#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "settings/MyMessage.h"
#include "settings/Utf8.h"

#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

namespace sonaro::test
{

/** A program folder of its own for one test: "sound" with categories made in
    the order given, "setting", and optionally a fake player "crown" that
    writes its arguments, one per line, to "crown.args". Removed at the end. */
class SoundPadFolder
{
public:
    SoundPadFolder()
        : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getNonexistentChildFile("soundpad-test", ""))
    {
        root.getChildFile("sound").createDirectory();
        root.getChildFile("setting").createDirectory();
    }
    ~SoundPadFolder() { root.deleteRecursively(); }

    /** Creates category/name.mp3 for every name, in order, a few milliseconds
        apart so that their creation times give that order. */
    void addSounds(const juce::String& category, const juce::StringArray& names) const
    {
        auto folder = root.getChildFile("sound").getChildFile(category);
        folder.createDirectory();
        for (const auto& name : names)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            folder.getChildFile(name + ".mp3").replaceWithText("ID3");
        }
    }

    juce::File sound(const juce::String& category, const juce::String& name) const
    {
        return root.getChildFile("sound").getChildFile(category).getChildFile(name + ".mp3");
    }

    juce::File hotkeyFile() const { return root.getChildFile("setting/hotkey.xml"); }
    juce::File argsFile() const { return root.getChildFile("crown.args"); }

    void installFakePlayer() const
    {
        auto crown = root.getChildFile("crown");
        crown.replaceWithText(
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/crown.tmp\"\n"
            "mv \"$(dirname \"$0\")/crown.tmp\" \"$(dirname \"$0\")/crown.args\"\n",
            false, false, "\n"); // JUCE would write CR LF, and "sh\r" is no interpreter
        crown.setExecutePermission(true);
    }

    /** The fake player's arguments, waiting up to 5 s for it to have run. */
    juce::StringArray playerArguments() const
    {
        for (int i = 0; i < 500 && !argsFile().existsAsFile(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        juce::StringArray lines;
        argsFile().readLines(lines);
        lines.removeEmptyStrings();
        return lines;
    }

    const juce::File root;
};

/** A listener that keeps a copy of every MyMessage posted to it. */
class RecordingListener : public juce::MessageListener
{
public:
    struct Record
    {
        int code;
        int intValue;
        juce::String text1, text2;
    };

    void handleMessage(const juce::Message& message) override
    {
        if (const auto* m = dynamic_cast<const MyMessage*>(&message))
            records.push_back({m->code, m->intValue, m->text1, m->text2});
    }

    std::vector<int> codes() const
    {
        std::vector<int> result;
        for (const auto& r : records)
            result.push_back(r.code);
        return result;
    }

    std::vector<Record> records;
};

inline juce::StringArray strings(std::initializer_list<juce::String> items)
{
    juce::StringArray array;
    for (const auto& item : items)
        array.add(item);
    return array;
}

using sonaro::utf8;

} // namespace sonaro::test
