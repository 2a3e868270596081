/*
 * Tests the catalogue against a real folder that each test builds for itself and removes at the
 * end. The cases cover listing, the contents of archives, and names that must be refused.
 */
#include "service/Catalogue.h"

#include <gtest/gtest.h>

namespace
{
// Holds a nested and a top-level item, an effect with a plug-in list and one without, a file that
// is no item, and a sound that exists both as .zip and as .mp3.
struct Content
{
    Content()
    {
        folder.createDirectory();
        write("sound/pack/rain.mp3", "RAIN");
        write("sound/wind.mp3", "WIND");
        write("effect/rack/warm.efx", "EFX");
        write("effect/rack/warm.plugins.json", "[\"Resonaut\"]");
        write("effect/plain.efx", "EFX2");
        write("vst/Resonaut.so", "ELF");
        write("vst/readme.txt", "not an item");
        write("sound/prepared.zip", "PK-prepared");
        write("sound/prepared.mp3", "ignored");
    }
    ~Content() { folder.deleteRecursively(); }

    void write(const juce::String& path, const juce::String& text)
    {
        auto file = folder.getChildFile(path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
    }

    // createTempFile() only picks an unused name, so the constructor has to create the directory
    // itself.
    juce::File folder = juce::File::createTempFile("content");
};

/** The one entry of an archive: its name and contents. */
std::pair<juce::String, juce::String> onlyEntry(const juce::MemoryBlock& zip)
{
    juce::MemoryInputStream in(zip, false);
    juce::ZipFile archive(in);
    // An archive with no entry or several gives a pair of empty strings, which matches none of the
    // expected pairs.
    if (archive.getNumEntries() != 1)
        return {};
    std::unique_ptr<juce::InputStream> entry(archive.createStreamForEntry(0));
    return {archive.getEntry(0)->filename, entry ? entry->readEntireStreamAsString() : ""};
}
} // namespace

TEST(Catalogue, ListsWhatTheContentFolderHolds)
{
    Content content;
    Catalogue catalogue(content.folder);
    EXPECT_EQ(catalogue.names(Catalogue::Kind::sound),
              juce::StringArray({"pack/rain", "prepared", "wind"}));
    EXPECT_EQ(catalogue.names(Catalogue::Kind::effect), juce::StringArray({"plain", "rack/warm"}));
    EXPECT_EQ(catalogue.names(Catalogue::Kind::plugin), juce::StringArray({"Resonaut"}));

    // Written after the catalogue was made, so it is found only if the folder is read on each
    // call.
    content.write("sound/later.mp3", "LATER");
    EXPECT_TRUE(catalogue.contains(Catalogue::Kind::sound, "later"));
}

TEST(Catalogue, ArchivesHoldTheItemsFileUnderItsLastName)
{
    Content content;
    Catalogue catalogue(content.folder);
    struct Case
    {
        Catalogue::Kind kind;
        const char* name;
        const char* entry;
        const char* text;
    };
    // Each entry carries the last part of the name alone: "pack/rain" is packed as "rain.mp3",
    // without its folder.
    for (const auto& c : {Case{Catalogue::Kind::sound, "pack/rain", "rain.mp3", "RAIN"},
                          Case{Catalogue::Kind::effect, "rack/warm", "warm.efx", "EFX"},
                          Case{Catalogue::Kind::plugin, "Resonaut", "Resonaut.so", "ELF"}})
    {
        const auto zip = catalogue.archive(c.kind, c.name);
        ASSERT_TRUE(zip.has_value()) << c.name;
        EXPECT_EQ(onlyEntry(*zip), std::make_pair(juce::String(c.entry), juce::String(c.text)));
    }
    // A prepared archive is served as it is.
    EXPECT_EQ(catalogue.archive(Catalogue::Kind::sound, "prepared")->toString(), "PK-prepared");

    EXPECT_EQ(catalogue.effectInformation("rack/warm").value_or(""), "[\"Resonaut\"]");
    EXPECT_EQ(catalogue.effectInformation("plain").value_or(""), "[]");
    EXPECT_FALSE(catalogue.effectInformation("missing").has_value());
}

TEST(Catalogue, NamesThatLeaveTheirFolderAreNoItems)
{
    Content content;
    // Lies one level above the sound folder, so "../secret" would reach a real file if the name
    // were let through. "./wind" also leads to an existing file, yet must be refused for its form.
    content.write("secret.mp3", "SECRET");
    Catalogue catalogue(content.folder);
    for (const char* name : {"../secret", "/etc/passwd", "pack/../../secret", "pack//rain",
                             "pack\\rain", "./wind", "", "pack/"})
    {
        EXPECT_FALSE(Catalogue::isItemName(name)) << name;
        EXPECT_FALSE(catalogue.archive(Catalogue::Kind::sound, name).has_value()) << name;
    }
    EXPECT_FALSE(catalogue.archive(Catalogue::Kind::plugin, "../sound/wind").has_value());
    // A well-formed name without a file is simply absent.
    EXPECT_FALSE(catalogue.contains(Catalogue::Kind::sound, "missing"));
}
