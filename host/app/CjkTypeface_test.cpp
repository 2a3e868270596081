/*
 * Checks the choice of a face inside a font collection on byte buffers built in memory, then the
 * loading of fonts from files and the default typeface of a look-and-feel. The collection builder
 * supplies both the buffers for the table of face cases and the bytes of a fake .ttc file, so
 * neither of those tests needs an installed font. The last two tests read real fonts and skip
 * themselves where none is found.
 */
#include "app/CjkTypeface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

void putBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value >> 24);
    bytes[at + 1] = uint8_t(value >> 16);
    bytes[at + 2] = uint8_t(value >> 8);
    bytes[at + 3] = uint8_t(value);
}

// A collection header announcing faceCount faces at the given offsets, padded to size.
std::vector<uint8_t> collection(uint32_t faceCount, const std::vector<uint32_t>& offsets,
                                size_t size)
{
    // The filler is not zero, so an offset that was left out reads as 0xABABABAB, far past the end
    // of these small buffers, and not as a plausible 0.
    std::vector<uint8_t> bytes(size, 0xAB);
    const char tag[] = "ttcf";
    // Four characters only: the array also holds the terminating zero, which must not reach the
    // version field.
    for (size_t i = 0; i < 4 && i < size; ++i)
        bytes[i] = uint8_t(tag[i]);
    if (size >= 12)
    {
        putBigEndian32(bytes, 4, 0x00010000);
        putBigEndian32(bytes, 8, faceCount);
    }
    // Offsets that do not fit are dropped, which makes cut-off tables: a size of 20 has room for
    // (20 - 12) / 4 = 2 offsets whatever faceCount announces.
    for (size_t i = 0; i < offsets.size() && 12 + 4 * i + 4 <= size; ++i)
        putBigEndian32(bytes, 12 + 4 * i, offsets[i]);
    return bytes;
}

struct FaceCase
{
    const char* what;
    std::vector<uint8_t> bytes;
    int faceIndex;
    bool expected;
    uint32_t expectedFirstOffset; // checked when expected is true and the data is a collection
};

// Reads bytes 12 to 15, the first entry of the offset table, so the block must hold at least 16
// bytes.
uint32_t firstOffset(const juce::MemoryBlock& block)
{
    auto* p = static_cast<const uint8_t*>(block.getData());
    return (uint32_t(p[12]) << 24) | (uint32_t(p[13]) << 16) | (uint32_t(p[14]) << 8) | p[15];
}

} // namespace

TEST(CjkTypeface, SelectCollectionFaceMakesTheChosenFaceFirstOrRefusesUnchanged)
{
    std::vector<uint8_t> plainFont(64, 0);
    plainFont[0] = 'O', plainFont[1] = 'T', plainFont[2] = 'T', plainFont[3] = 'O';

    // The limits traced: three faces need 12 + 3 * 4 = 24 bytes of header, so 20 bytes are
    // refused. The count 0xFFFFFFFF gives a table end of 17,179,869,192, which in 32 bits would
    // wrap to 8 and seem to fit into 32 bytes. A face at 60 needs 60 + 12 = 72 bytes of the 64
    // there are, while its neighbour at 24 would fit.
    const std::vector<FaceCase> cases{
        {"third of three faces", collection(3, {100, 200, 300}, 400), 2, true, 300},
        {"first face stays first", collection(3, {100, 200, 300}, 400), 0, true, 100},
        {"face past the count", collection(3, {100, 200, 300}, 400), 3, false, 0},
        {"negative face", collection(3, {100, 200, 300}, 400), -1, false, 0},
        {"header cut short", collection(3, {}, 10), 0, false, 0},
        {"no faces", collection(0, {}, 64), 0, false, 0},
        {"count larger than the data", collection(0xFFFFFFFFu, {16}, 32), 0, false, 0},
        {"offset table cut short", collection(3, {100, 200}, 20), 2, false, 0},
        {"face offset past the end", collection(2, {24, 0xFFFFFFF0u}, 64), 1, false, 0},
        {"table directory past the end", collection(2, {24, 60}, 64), 1, false, 0},
        {"single font, first face", plainFont, 0, true, 0},
        {"single font, other face", plainFont, 2, false, 0},
        {"empty data", {}, 0, true, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::MemoryBlock block(c.bytes.data(), c.bytes.size());
        // Copied before the call, because the function edits the block in place.
        const juce::MemoryBlock before(block);
        EXPECT_EQ(sonaro::CjkTypeface::selectCollectionFace(block, c.faceIndex), c.expected);
        EXPECT_EQ(block.getSize(), before.getSize());
        const bool isCollection = c.bytes.size() >= 16 && c.bytes[0] == 't';
        if (c.expected && isCollection)
        {
            EXPECT_EQ(firstOffset(block), c.expectedFirstOffset);
            // Only the first offset may change. For the third of three faces the table goes from
            // 100, 200, 300 to 300, 200, 300, and everything from byte 16 on stays the same.
            EXPECT_EQ(0, std::memcmp(static_cast<const char*>(block.getData()) + 16,
                                     static_cast<const char*>(before.getData()) + 16,
                                     block.getSize() - 16));
        }
        else if (!c.expected)
        {
            EXPECT_EQ(block, before);
        }
    }
}

// The two files are refused at the same step by different routes: the text is no collection and
// passes as face 0, the fake collection passes because 300 + 12 fits into 400 bytes. Both then
// fail when FreeType tries them.
TEST(CjkTypeface, BytesThatAreNotAFontGiveNoTypeface)
{
    // createTempFile only picks an unused name; nothing exists there until the directory is
    // created.
    const auto folder = juce::File::createTempFile("cjk");
    ASSERT_TRUE(folder.createDirectory());
    const auto garbage = folder.getChildFile("garbage.ttf");
    ASSERT_TRUE(garbage.replaceWithText("this is not a font at all"));
    const auto fakeCollection = folder.getChildFile("fake.ttc");
    const auto bytes = collection(3, {100, 200, 300}, 400);
    ASSERT_TRUE(fakeCollection.replaceWithData(bytes.data(), bytes.size()));

    EXPECT_EQ(sonaro::CjkTypeface::loadFile(garbage, 0), nullptr);
    EXPECT_EQ(sonaro::CjkTypeface::loadFile(fakeCollection, 2), nullptr);
    EXPECT_EQ(sonaro::CjkTypeface::loadFile(folder.getChildFile("missing.ttf"), 0), nullptr);
    EXPECT_EQ(sonaro::CjkTypeface::loadFile(folder.getChildFile(""), 0), nullptr);
    folder.deleteRecursively();
}

// The header does not define the two SONARO_CJK_FONT macros, so the build must set them for this
// file too. The name check catches a wrong face index, since the faces of the collection are named
// by region.
TEST(CjkTypeface, BuildFontIsTheSimplifiedChineseFaceWithEveryGlyphOfTheProgramTexts)
{
    const juce::File font(SONARO_CJK_FONT);
    if (!font.existsAsFile())
        GTEST_SKIP() << "the build's CJK font is not installed: " << SONARO_CJK_FONT;

    auto typeface = sonaro::CjkTypeface::loadFile(font, SONARO_CJK_FONT_FACE);
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->getName(), "Noto Sans CJK SC");

    // The window title, the tray menu and tooltip, the alert title and the strip's labels.
    const auto texts =
        juce::String::fromUTF8("Sonaro音效平台V1.3显示主界面退出提示云机架喝彩声录音棚教程下载箱");
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions(texts, glyphs, offsets);
    // One glyph per character is what lets index i name the missing character in the message
    // below.
    ASSERT_EQ(glyphs.size(), texts.length());
    // An empty outline counts as a missing glyph, so the text must contain no spaces, whose
    // outline is empty as well.
    for (int i = 0; i < glyphs.size(); ++i)
    {
        juce::Path outline;
        typeface->getOutlineForGlyph(glyphs[i], outline);
        EXPECT_FALSE(outline.isEmpty()) << "no glyph for " << texts.substring(i, i + 1);
    }
}

TEST(CjkTypeface, MakeDefaultGivesTheLookAndFeelTheCjkFaceForDefaultFonts)
{
    // A look-and-feel of its own keeps the change away from the global default that other tests
    // may use.
    juce::LookAndFeel_V4 lookAndFeel;
    if (!sonaro::CjkTypeface::makeDefault(lookAndFeel))
        GTEST_SKIP() << "no CJK font installed";
    auto typeface = lookAndFeel.getTypefaceForFont(juce::Font(14.0f));
    ASSERT_NE(typeface, nullptr);
    // Any of the candidate fonts may be the one installed, so a name fragment of each is accepted.
    EXPECT_TRUE(typeface->getName().contains("CJK") || typeface->getName().contains("Droid") ||
                typeface->getName().contains("WenQuanYi"))
        << typeface->getName();
}
