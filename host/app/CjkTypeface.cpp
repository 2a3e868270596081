#include "app/CjkTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>

#ifndef SONARO_CJK_FONT
#define SONARO_CJK_FONT "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
#endif
#ifndef SONARO_CJK_FONT_FACE
#define SONARO_CJK_FONT_FACE 2
#endif

namespace sonaro
{

namespace
{

struct FontCandidate
{
    const char* path;
    int faceIndex;
};

// The build's choice first (Noto Sans CJK: face 2 of the collection is the Simplified
// Chinese one), then other Debian fonts that cover Simplified Chinese.
constexpr std::array<FontCandidate, 3> candidates{{
    {SONARO_CJK_FONT, SONARO_CJK_FONT_FACE},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
}};

// A collection starts with "ttcf", a version (4 bytes), the face count and one 32-bit
// offset per face, all big-endian; each offset points at that face's table directory.
constexpr size_t collectionHeaderSize = 12;
constexpr size_t tableDirectorySize = 12;

uint32_t readBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void writeBigEndian32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

// JUCE hands font bytes to FreeType and reads the face without checking that FreeType
// accepted them, so bytes that are not a font are tried here first.
bool freeTypeReadsFirstFace(const juce::MemoryBlock& data)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    const bool ok = FT_New_Memory_Face(library, static_cast<const FT_Byte*>(data.getData()),
                                       static_cast<FT_Long>(data.getSize()), 0, &face) == 0;
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

} // namespace

bool CjkTypeface::selectCollectionFace(juce::MemoryBlock& fontData, int faceIndex)
{
    const auto size = fontData.getSize();
    auto* bytes = static_cast<uint8_t*>(fontData.getData());
    const bool isCollection =
        size >= 4 && bytes[0] == 't' && bytes[1] == 't' && bytes[2] == 'c' && bytes[3] == 'f';
    if (!isCollection)
        return faceIndex == 0;
    if (faceIndex < 0 || size < collectionHeaderSize)
        return false;

    const uint64_t faceCount = readBigEndian32(bytes + 8);
    const uint64_t offsetsEnd = collectionHeaderSize + 4 * faceCount;
    if (faceCount == 0 || offsetsEnd > size || uint64_t(faceIndex) >= faceCount)
        return false;

    const uint32_t faceOffset =
        readBigEndian32(bytes + collectionHeaderSize + 4 * size_t(faceIndex));
    if (uint64_t(faceOffset) + tableDirectorySize > size)
        return false;
    writeBigEndian32(bytes + collectionHeaderSize, faceOffset);
    return true;
}

juce::Typeface::Ptr CjkTypeface::loadFile(const juce::File& file, int faceIndex)
{
    juce::MemoryBlock data;
    if (!file.existsAsFile() || !file.loadFileAsData(data) || data.isEmpty())
        return nullptr;
    if (!selectCollectionFace(data, faceIndex) || !freeTypeReadsFirstFace(data))
        return nullptr;
    auto typeface = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;
    return typeface;
}

juce::Typeface::Ptr CjkTypeface::load()
{
    for (const auto& candidate : candidates)
        if (auto typeface = loadFile(juce::File(candidate.path), candidate.faceIndex))
            return typeface;
    return nullptr;
}

bool CjkTypeface::makeDefault(juce::LookAndFeel& lookAndFeel)
{
    auto typeface = load();
    if (typeface == nullptr)
        return false;
    lookAndFeel.setDefaultSansSerifTypeface(typeface);
    return true;
}

} // namespace sonaro
