/*
 * Tests the lookups on two kinds of text: the block built into the binary, whose layout and items
 * are compared literally, and small texts made for one edge case each. Expected sizes and tags are
 * spelled out instead of taken from the class, so an accidental change of its constants shows up
 * here.
 */
#include "shell/TSFEmbeddedConfiguration.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessera
{
namespace
{

// Pads content with blanks to the fixed 1413 characters. Longer content would make the unsigned
// subtraction wrap round to a huge count.
std::string block(const std::string& content)
{
    return "<EmbeddedPluginConfiguration>" + content + std::string(1413 - content.size(), ' ') +
           "</EmbeddedPluginConfiguration>";
}

} // namespace

TEST(TSFEmbeddedConfiguration, BuiltInBlockHasTheFixedLayoutAndThisBuildsItems)
{
    const auto configuration = TSFEmbeddedConfiguration::builtIn();
    const std::string_view text = configuration.text();
    // An ASSERT, because the substr calls below throw if the text is shorter than their start
    // position.
    ASSERT_EQ(text.size(), 29u + 1413u + 30u);
    EXPECT_EQ(text.substr(0, 29), "<EmbeddedPluginConfiguration>");
    EXPECT_EQ(text.substr(29 + 1413), "</EmbeddedPluginConfiguration>");
    const std::string content =
        "effectName=Resonaut,productString=QUILLON Resonaut,shortVendorString=QUILLON,1in1out=1,"
        "1in2out=1,2in1out=-1,2in2out=1,2in4out=-1,4in2out=-1,4in4out=-1,4in8out=-1,8in4out=-1,"
        "8in8out=-1,receiveVstEvents=1,receiveVstMidiEvents=-1,LiveWithoutToolbar=0,noRealTime=0,"
        "canMono=1,useMaxChannels=0,maxInputChannels=2,maxOutputChannels=2,useDefaultChannels=0,"
        "defaultInputChannels=2,defaultOutputChannels=2,uniqueID=QRsn,";
    // Adding, removing or reordering a built-in item means updating the literal above; what
    // follows the items must be blanks up to the closing tag.
    EXPECT_EQ(text.substr(29, content.size()), content);
    EXPECT_EQ(text.substr(29 + content.size(), 1413 - content.size()),
              std::string(1413 - content.size(), ' '));
}

TEST(TSFEmbeddedConfiguration, IntegerLookupsAnswerTheCapabilityTable)
{
    const auto configuration = TSFEmbeddedConfiguration::builtIn();
    // The negative cases each break one matching rule: "InputChannels" follows the 'x' of
    // "maxInputChannels", the tag name is followed by '>', and the empty key is refused outright.
    const struct
    {
        const char* key;
        bool found;
        std::int32_t value;
    } cases[] = {
        {"2in2out", true, 1},
        {"2in4out", true, -1},
        {"1in2out", true, 1},
        {"receiveVstEvents", true, 1},
        {"receiveVstMidiEvents", true, -1},
        {"LiveWithoutToolbar", true, 0},
        {"receiveVstMidiEvent", false, 0}, // not followed directly by '='
        {"sendVstTimeInfo", false, 0},
        {"Channels", false, 0}, // only inside longer keys
        {"InputChannels", false, 0},
        {"EmbeddedPluginConfiguration", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases)
    {
        // A start value that no item holds, so a failed lookup that wrote anyway would be noticed.
        std::int32_t value = 12345;
        EXPECT_EQ(configuration.lookUpEmbeddedInt(c.key, value), c.found) << c.key;
        EXPECT_EQ(value, c.found ? c.value : 12345) << c.key << ": written only when found";
    }
}

TEST(TSFEmbeddedConfiguration, StringAndFourCharacterLookups)
{
    const auto configuration = TSFEmbeddedConfiguration::builtIn();
    std::string value;
    ASSERT_TRUE(configuration.lookUpEmbeddedString("productString", value));
    EXPECT_EQ(value, "QUILLON Resonaut");
    std::uint32_t id = 0;
    ASSERT_TRUE(configuration.lookUpEmbeddedFourCC("uniqueID", id));
    EXPECT_EQ(id, (std::uint32_t('Q') << 24) | (std::uint32_t('R') << 16) |
                      (std::uint32_t('s') << 8) | std::uint32_t('n'));
    // The key exists, but "Resonaut" has eight characters, so the conversion fails and not the
    // search.
    EXPECT_FALSE(configuration.lookUpEmbeddedFourCC("effectName", id));
    EXPECT_EQ(configuration.lastDiagnostic(),
              "DEBUG NOTIFICATION: 'effectName' cannot be converted to a FOURCHARCODE because the "
              "length is not 4!");
    EXPECT_FALSE(configuration.lookUpEmbeddedString("missing", value));
    EXPECT_EQ(configuration.lastDiagnostic(),
              "DEBUG NOTIFICATION: The embedded value 'missing' you were querying was not found!");
}

TEST(TSFEmbeddedConfiguration, EdgesOfKeysAndValues)
{
    // Several texts open with '(' only to put a character that is neither letter nor digit before
    // the key, since a key at position 0 is never matched.
    const struct
    {
        std::string text;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"key=1,", "key", false, ""},         // at the very first character
        {block("a=1,key"), "key", false, ""}, // key at the end, no '='
        {"xkey=1,key=2,", "key", true, "2"},  // a letter before the first one
        {"_key=1,", "key", true, "1"},        // '_' is no letter
        {"(key=tail", "key", false, ""},      // value never ends
        {"(key=last</EmbeddedPluginConfiguration>", "key", true, "last"}, // up to the "<"
        {block("key=,"), "key", true, ""},                                // empty value
        {"(keyX=1,key=2,", "key", true, "2"},                             // a longer key first
    };
    for (const auto& c : cases)
    {
        TSFEmbeddedConfiguration configuration(c.text);
        std::string value;
        EXPECT_EQ(configuration.lookUpEmbeddedString(c.key, value), c.found) << c.text;
        // After a failed lookup there is no value to compare.
        if (c.found)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(TSFEmbeddedConfiguration, UnreadableIntegerIsZeroAndHugeOnesAreHeld)
{
    // Both eleven-digit numbers lie beyond the 32-bit range, one on each side, and the blank
    // before 42 must be skipped.
    TSFEmbeddedConfiguration configuration(
        block("word=abc,big=99999999999,small=-99999999999,spaced= 42,"));
    // Starts at 7 so that the 0 expected for "abc" must have been written by the lookup.
    std::int32_t value = 7;
    ASSERT_TRUE(configuration.lookUpEmbeddedInt("word", value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(configuration.lookUpEmbeddedInt("big", value));
    EXPECT_EQ(value, INT32_MAX);
    ASSERT_TRUE(configuration.lookUpEmbeddedInt("small", value));
    EXPECT_EQ(value, INT32_MIN);
    ASSERT_TRUE(configuration.lookUpEmbeddedInt("spaced", value));
    EXPECT_EQ(value, 42);
}

} // namespace Tessera
