/*
 * Checks the key tree in memory and its text form through the public interface. The first tests
 * build a small hive with create and look at it through find, subkeys and remove; the later ones
 * pass it through toText and fromText and compare the text or the tree that comes back. Every test
 * makes its own hive, so none depends on another.
 */
#include "common/RegistryHive.h"

#include <gtest/gtest.h>

using namespace Tessera::Platform;

// One create call makes all three levels. On an existing key create returns the same object,
// whatever the case asked for, and the name keeps the spelling it was first created with.
TEST(RegistryHive, KeysAreFoundWhateverTheCaseAndKeepTheirOwn)
{
    RegistryHive hive;
    ASSERT_NE(hive.create("Software\\Quillon\\QLPluginRegistry"), nullptr);
    EXPECT_NE(hive.find("SOFTWARE\\quillon"), nullptr);
    EXPECT_EQ(hive.create("software"), hive.find("Software"));
    EXPECT_EQ(hive.root().subkeys().begin()->first, "Software");
    EXPECT_EQ(hive.find("Software\\Other"), nullptr);
}

// In byte order capitals sort before small letters, which would give "Cab"; ignoring case gives
// "abC".
TEST(RegistryHive, SubkeysAreListedInCaseInsensitiveOrder)
{
    RegistryHive hive;
    for (auto name : {"b", "C", "a"})
        hive.create(std::string("K\\") + name);
    std::string order;
    for (const auto& [name, key] : hive.find("K")->subkeys())
        order += name;
    EXPECT_EQ(order, "abC");
}

// Removal stops at the named key: Resonaut goes with Effects, while the parent T stays.
TEST(RegistryHive, RemovingAKeyRemovesEverythingBelowIt)
{
    RegistryHive hive;
    hive.create("S\\Q\\T\\Effects\\Resonaut");
    EXPECT_TRUE(hive.remove("S\\Q\\T\\Effects"));
    EXPECT_EQ(hive.find("S\\Q\\T\\Effects\\Resonaut"), nullptr);
    EXPECT_NE(hive.find("S\\Q\\T"), nullptr);
    EXPECT_FALSE(hive.remove("S\\Q\\T\\Effects"));
}

TEST(RegistryHive, InvalidNamesAreRefused)
{
    RegistryHive hive;
    EXPECT_EQ(hive.create("a\\\\b"), nullptr);  // empty name
    EXPECT_EQ(hive.create("a\nb"), nullptr);    // control character
    EXPECT_EQ(hive.create(std::string(256, 'x')), nullptr);
    // One "k" and 512 times "\k" nest 513 keys, one more than maxDepth allows.
    std::string deep = "k";
    for (std::size_t i = 0; i < RegistryHive::maxDepth; ++i)
        deep += "\\k";
    EXPECT_EQ(hive.create(deep), nullptr);
}

TEST(RegistryHive, TextFormIsTheRegistryEditorExport)
{
    RegistryHive hive;
    auto* key = hive.create("Software\\Quillon\\QLPluginRegistry\\Effects");
    key->setValue("TYPE", RegistryValue::fromDword(0x6665444B));
    const std::uint8_t raw[] = {1, 0, 0, 0xAB};
    key->setValue("VALUE", RegistryValue::fromBinary(raw, 4));
    key->setValue("Name \"q\"", RegistryValue::fromString("C:\\x"));
    // Parent keys without values still get a section, and values come in name order, not in the
    // order they were set. The root has no values here and so no section of its own.
    EXPECT_EQ(hive.toText(), "Windows Registry Editor Version 5.00\n"
                             "\n[HKEY_CURRENT_USER\\Software]\n"
                             "\n[HKEY_CURRENT_USER\\Software\\Quillon]\n"
                             "\n[HKEY_CURRENT_USER\\Software\\Quillon\\QLPluginRegistry]\n"
                             "\n[HKEY_CURRENT_USER\\Software\\Quillon\\QLPluginRegistry\\Effects]\n"
                             "\"Name \\\"q\\\"\"=\"C:\\\\x\"\n"
                             "\"TYPE\"=dword:6665444b\n"
                             "\"VALUE\"=hex:01,00,00,ab\n");
    const auto back = RegistryHive::fromText(hive.toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, hive);
}

// A root that holds values needs its own section, or Version would be lost on the way back. The
// empty path finds the root itself.
TEST(RegistryHive, ValuesOfTheTopKeyWriteBackUnderItsOwnSection)
{
    const auto hive = RegistryHive::fromText("Windows Registry Editor Version 5.00\n\n"
                                             "[HKEY_CURRENT_USER]\n\"Version\"=dword:00000100\n"
                                             "[HKEY_CURRENT_USER\\Software]\n\"a\"=\"b\"\n");
    ASSERT_TRUE(hive);
    ASSERT_NE(hive->find(""), nullptr);
    EXPECT_EQ(hive->find("")->value("Version")->asDword(), 0x100u);
    const auto back = RegistryHive::fromText(hive->toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *hive);
}

// A leading UTF-8 byte order mark and CRLF line ends are accepted. The backslash at the line's end
// joins the next line, so 01,02 and 03 make one value of three bytes. The type number in hex(7) is
// kept, and @ stands for the value with the empty name.
TEST(RegistryHive, ReadsWrappedLinesCommentsAndOtherValueTypes)
{
    const auto hive = RegistryHive::fromText("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                                             "; exported by hand\r\n"
                                             "[HKEY_CURRENT_USER\\A]\r\n"
                                             "\"bin\"=hex:01,02,\\\r\n"
                                             "  03\r\n"
                                             "\"multi\"=hex(7):61,00,00\r\n"
                                             "@=\"default\"\r\n");
    ASSERT_TRUE(hive);
    const auto* a = hive->find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value("bin")->data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(a->value("multi")->type, 7u);
    EXPECT_EQ(a->value("")->type, RegistryValue::string);
}

TEST(RegistryHive, MalformedTextIsRefused)
{
    // From the third entry on the header is valid, so the refusal has to come from what follows
    // it. Nine hex digits do not fit a dword, and hex:100 does not fit a byte.
    const char* bad[] = {
        "",
        "REGEDIT4\n",
        "Windows Registry Editor Version 5.00\n\"v\"=dword:1\n",                 // value outside a key
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n",       // other hive
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\n",         // open bracket
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=dword:123456789\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:1,2zz\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:100\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n\"v=\"x\"\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\nrubbish\n",
        "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\\\\B]\n",
    };
    for (const char* text : bad)
        EXPECT_FALSE(RegistryHive::fromText(text)) << text;
}
