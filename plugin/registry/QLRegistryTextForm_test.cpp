#include "RegistryTestTree.h"

#include "registry/QLRegistryTextForm.h"

#include <gtest/gtest.h>

using namespace Tessera;
using namespace Tessera::testing;

namespace
{
struct TextFormFixture : ::testing::Test
{
    TextFormFixture()
    {
        registry->initialise();
        loaded->initialise();
    }
    ~TextFormFixture() override
    {
        registry->Release();
        loaded->Release();
    }

    std::string saved()
    {
        CommonMemStreamWrapper s;
        EXPECT_EQ(registry->saveText(s.get()), Result::ok);
        return std::string(s.data(), s.data() + s.size());
    }

    CommonResult load(const std::string& text)
    {
        CommonMemStreamWrapper s(text.data(), std::int32_t(text.size()));
        return loaded->loadText(s.get());
    }

    QLRegistry* registry = QLRegistry::create();
    QLRegistry* loaded = QLRegistry::create();
};

const std::string header = std::string(80, '/') + "\r\n" +
                           "//              This is an automatically created preference file.             //\r\n"
                           "//                                DO NOT EDIT!                                //\r\n" +
                           std::string(80, '/') + "\r\n" + "QLREGBASE \"01.00\"\r\n";
} // namespace

TEST_F(TextFormFixture, WritesTheHeaderAndEachKeyIndentedByItsDepth)
{
    fillSupportMenuTree(*registry);
    EXPECT_EQ(saved(), header + "TYPE \"KDef\"\r\n"
                                "{\r\n"
                                "  NAME \"Effects\"\r\n"
                                "  VALUE \"\"\r\n"
                                "  TYPE \"KBoo\"\r\n"
                                "  {\r\n"
                                "    NAME \"EnableSupportMenu\"\r\n"
                                "    VALUE \"true\"\r\n"
                                "  }\r\n"
                                "}\r\n");
}

TEST_F(TextFormFixture, EveryKeyTypeReadsBack)
{
    fillEveryType(*registry);
    ASSERT_EQ(load(saved()), Result::ok);
    expectSameTree(registry->root(), loaded->root());
}

TEST_F(TextFormFixture, SavingCutsWhatTheStreamHeldBeyondTheText)
{
    fillSupportMenuTree(*registry);
    CommonMemStreamWrapper s;
    const std::string old(4000, 'x');
    s.write(old.data(), std::int32_t(old.size()));
    s.setPosition(0);
    ASSERT_EQ(registry->saveText(s.get()), Result::ok);
    EXPECT_EQ(s.size(), std::int64_t(saved().size()));
}

TEST_F(TextFormFixture, DeletedKeysAreNotWritten)
{
    fillSupportMenuTree(*registry);
    REGKeyHandle effects = 0;
    registry->openKey(rootKeyHandle, "Effects", REGType::folder, &effects);
    registry->deleteKey(effects);
    EXPECT_EQ(saved(), header);
}

TEST_F(TextFormFixture, CommentsAndBlankLinesMayStandAnywhere)
{
    const std::string text = "// a comment\n\n  QLREGBASE \"01.00\"\n"
                             "TYPE \"KDef\"\n  // inside\n{\n\tNAME \"Effects\"\n"
                             "// between\n  VALUE \"\"\n}\n// the end\n";
    ASSERT_EQ(load(text), Result::ok);
    REGKeyHandle h = 0;
    EXPECT_EQ(loaded->openKey(rootKeyHandle, "Effects", REGType::folder, &h), Result::ok);
}

TEST_F(TextFormFixture, RefusesOtherVersionsAndMalformedFiles)
{
    const char* bad[] = {
        "QLREGBASE \"02.00\"\r\n",
        "QLREGBASE \"01\"\r\n",
        "TYPE \"KDef\"\r\n",
        "QLREGBASE \"01.00\"\r\nTYPE \"KDef\"\r\nNAME \"x\"\r\n",               // no brace
        "QLREGBASE \"01.00\"\r\nTYPE \"KDef\"\r\n{\r\nNAME \"x\"\r\nVALUE \"\"\r\n", // never closed
        "QLREGBASE \"01.00\"\r\nTYPE \"KXyz\"\r\n{\r\nNAME \"x\"\r\nVALUE \"\"\r\n}\r\n",
        "QLREGBASE \"01.00\"\r\nTYPE \"KDe\"\r\n{\r\nNAME \"x\"\r\nVALUE \"\"\r\n}\r\n",
        "QLREGBASE \"01.00\"\r\n}\r\n",
        "QLREGBASE \"01.00\"\r\nVALUE \"1\"\r\n",
        "",
        // a carriage return inside a name or a value could not be written back
        "QLREGBASE \"01.00\"\r\nTYPE \"KDef\"\r\n{\r\nNAME \"a\rb\"\r\nVALUE \"\"\r\n}\r\n",
        "QLREGBASE \"01.00\"\r\nTYPE \"KStr\"\r\n{\r\nNAME \"a\"\r\nVALUE \"x\ry\"\r\n}\r\n",
    };
    for (const char* text : bad)
        EXPECT_EQ(load(text), Result::registryFormat) << text;
}

TEST_F(TextFormFixture, ALineThatWouldOutgrowTheLimitOnceIndentedIsAFormatError)
{
    // Unindented the value line is 1022 characters; the writer puts two
    // spaces before it at the first level (1024, the limit) and four at the
    // second.
    const std::string value(QLRegistryTextForm::maxLineLength - 10, 'a');
    const std::string top = header + "TYPE \"KStr\"\r\n{\r\nNAME \"s\"\r\nVALUE \"" + value + "\"\r\n}\r\n";
    EXPECT_EQ(load(top), Result::ok);
    const std::string nested = header + "TYPE \"KDef\"\r\n{\r\nNAME \"k\"\r\nVALUE \"\"\r\n" +
                               "TYPE \"KStr\"\r\n{\r\nNAME \"s\"\r\nVALUE \"" + value + "\"\r\n}\r\n}\r\n";
    EXPECT_EQ(load(nested), Result::registryFormat);
}

TEST_F(TextFormFixture, AValueThatCannotBeReadStopsTheLoadAndKeepsWhatCameBefore)
{
    const std::string text = header + "TYPE \"KLng\"\r\n{\r\n  NAME \"first\"\r\n  VALUE \"5\"\r\n}\r\n"
                                      "TYPE \"KBoo\"\r\n{\r\n  NAME \"flag\"\r\n  VALUE \"TRUE\"\r\n}\r\n";
    EXPECT_EQ(load(text), Result::registryFormat);
    REGKeyHandle h = 0;
    EXPECT_EQ(loaded->openKey(rootKeyHandle, "first", REGType::longInt, &h), Result::ok);
}

TEST_F(TextFormFixture, AChunkTooLongForTextMakesTheSaveFail)
{
    addKey<REGChunkKey>(*registry, rootKeyHandle, "big").setValue(std::vector<std::uint8_t>(600, 1));
    CommonMemStreamWrapper s;
    EXPECT_EQ(registry->saveText(s.get()), Result::valueNotStored);
}

TEST_F(TextFormFixture, TextsThatCouldNotBeReadBackAreNotWritten)
{
    for (const char* value : {"say \"hi\"", "two\r\nlines"})
    {
        registry->initialise();
        addKey<REGStringKey>(*registry, rootKeyHandle, "s").setValue(value);
        CommonMemStreamWrapper s;
        EXPECT_EQ(registry->saveText(s.get()), Result::valueNotStored) << value;
    }
}

TEST_F(TextFormFixture, OverlongLinesAreAFormatError)
{
    const std::string text = header + "TYPE \"KStr\"\r\n{\r\n  NAME \"s\"\r\n  VALUE \"" +
                             std::string(2000, 'a') + "\"\r\n}\r\n";
    EXPECT_EQ(load(text), Result::registryFormat);
}

TEST_F(TextFormFixture, DeepNestingIsAFormatErrorNotACrash)
{
    std::string text = header;
    for (int i = 0; i <= QLRegistry::maxDepth; ++i)
        text += "TYPE \"KDef\"\n{\nNAME \"k\"\nVALUE \"\"\n";
    EXPECT_EQ(load(text), Result::registryFormat);
}
