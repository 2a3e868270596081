/*
 * Checks the key table against a second, hand-written list, and the lookup that runs on it. The
 * first test goes from the list to the table through find(), so it covers both at once; the second
 * covers what the list cannot show, namely repeated names, case and the section's part in the
 * match.
 */
#include "settings/IniKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using sonaro::IniKey;
using sonaro::IniKeys;

TEST(IniKeys, TableHoldsEveryKeyWithItsSectionTypeAndDefault)
{
    using T = IniKey::Type;
    // Plain C strings keep the expected rows independent of the constants under test.
    struct Row
    {
        const char* section;
        const char* name;
        T type;
        int defaultValue;
    };
    // The program's set.ini keys as the settings table lists them.
    const Row expected[] = {
        {"set", "AssistSoundKeySwitch", T::integer, 1},
        {"set", "AssistSoundVolume", T::integer, 1000},
        {"set", "AssistSoundDevice", T::string, 0},
        {"set", "SwitchMonitor", T::integer, 0},
        {"set", "SwitchStereoMix", T::integer, 0},
        {"set", "SwitchVocalCut", T::integer, 0},
        {"set", "SwitchDodge", T::integer, 0},
        {"set", "MusicVol", T::integer, 70},
        {"set", "MicVol", T::integer, 100},
        {"set", "MonitorVol", T::integer, 80},
        {"set", "NotMixVol", T::integer, 70},
        {"set", "RecVol", T::integer, 90},
        {"set", "SampleRate", T::integer, 48000},
        {"set", "BufferSize", T::integer, 3},
        {"set", "MicChannelCopy", T::integer, 0},
        {"set", "DefaultInternalPlayDevice", T::string, 0},
        {"set", "DefaultInternalRecordDevice", T::string, 0},
        {"set", "DefaultPlayMultimedia", T::string, 0},
        {"set", "DefaultPlayMultimediaName", T::writtenOnly, 0},
        {"set", "DefaultPlayCommunications", T::string, 0},
        {"set", "DefaultPlayCommunicationsName", T::writtenOnly, 0},
        {"set", "DefaultRecordMultimedia", T::string, 0},
        {"set", "DefaultRecordMultimediaName", T::writtenOnly, 0},
        {"set", "DefaultRecordCommunications", T::string, 0},
        {"set", "DefaultRecordCommunicationsName", T::writtenOnly, 0},
        {"effect", "lastdir", T::writtenOnly, 0},
        {"effect", "lasteffect", T::writtenOnly, 0},
    };
    // Equal sizes, together with finding each of the distinct rows below, mean that the table has
    // no key the list lacks. A new key therefore needs a row here too.
    ASSERT_EQ(IniKeys::all.size(), std::size(expected));
    for (const Row& row : expected)
    {
        const IniKey* key = IniKeys::find(row.section, row.name);
        ASSERT_NE(key, nullptr) << row.name;
        // The string_view on the left makes this a comparison of characters, not of pointers.
        EXPECT_EQ(key->section, row.section) << row.name;
        EXPECT_EQ(key->name, row.name);
        EXPECT_EQ(key->type, row.type) << row.name;
        EXPECT_EQ(key->defaultValue, row.defaultValue) << row.name;
    }
}

TEST(IniKeys, NamesAreUniqueAndFoundWhateverTheirCase)
{
    std::set<std::string> names;
    // insert() gives false in second for a name already there, so names must differ even between
    // sections.
    for (const IniKey& key : IniKeys::all)
        EXPECT_TRUE(names.insert(std::string(key.name)).second) << key.name;
    // Compares addresses: the result must be the table's own element. MusicVol is the eighth
    // entry, so reordering the table changes this index.
    EXPECT_EQ(IniKeys::find("SET", "musicvol"), &IniKeys::all[7]);
    // The name exists, but under "set".
    EXPECT_EQ(IniKeys::find("effect", "MusicVol"), nullptr);
}
