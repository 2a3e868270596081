/*
 * Runs loadServiceConfiguration on files built in memory: XML text is padded, encrypted with a
 * known key and written to disk. Each table row describes one file and says whether it loads and
 * with which addresses. The installed ServiceConfig outlives a test, so the table test first
 * installs a marker and then looks for either the marker or the row's values. The last test takes
 * the overload without arguments, which finds its own file and key.
 */
#include "cloud/LoadServiceConfiguration.h"

#include "cloud/ServiceConfig.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>

namespace
{
const sonaro::ConfigurationKey::Bytes testKey{'t', 'e', 's', 't', '-', 'k',
                                              'e', 'y', '-', '1', '2', '!'};
// As long as testKey, so the "wrong key" row differs in the key's bytes alone.
const sonaro::ConfigurationKey::Bytes otherKey{'o', 't', 'h', 'e', 'r', '-',
                                               'k', 'e', 'y', '-', '1', '2'};

const std::string goodXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Config><HttpPath>http://svc.example:8090</HttpPath>"
                            "<BbsPath>http://bbs.example/forum</BbsPath></Config>\n";

/** PKCS#5 padding: p bytes of value p, p = 8 - size % 8. */
std::string padded(std::string plain)
{
    // Always 1 to 8: 13 bytes of text get three bytes of value 3, and 16 bytes get a whole extra
    // block of eight 8s.
    const std::size_t p = 8 - plain.size() % 8;
    return plain.append(p, char(p));
}

/** Blowfish in ECB mode over whole 8-byte blocks, each two little-endian
    halves, without touching the padding. */
std::string encryptBlocks(std::string bytes, const sonaro::ConfigurationKey::Bytes& key)
{
    const juce::BlowFish cipher(key.data(), int(key.size()));
    // A tail shorter than 8 bytes would stay unencrypted; the callers here pass whole blocks.
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8)
    {
        juce::uint32 left, right;
        // memcpy because the string's bytes need not be aligned for 32-bit access. The swaps act
        // only on a big-endian machine, so the file bytes are the same everywhere.
        std::memcpy(&left, bytes.data() + i, 4);
        std::memcpy(&right, bytes.data() + i + 4, 4);
        left = juce::ByteOrder::swapIfBigEndian(left);
        right = juce::ByteOrder::swapIfBigEndian(right);
        cipher.encrypt(left, right);
        left = juce::ByteOrder::swapIfBigEndian(left);
        right = juce::ByteOrder::swapIfBigEndian(right);
        std::memcpy(bytes.data() + i, &left, 4);
        std::memcpy(bytes.data() + i + 4, &right, 4);
    }
    return bytes;
}

std::string fileOf(const std::string& xml)
{
    return encryptBlocks(padded(xml), testKey);
}

std::string utf16le(const std::string& ascii)
{
    // The mark FF FE, then each character with its low byte first: "<" becomes 3C 00. The zero
    // high byte is right for ASCII only.
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

struct Case
{
    const char* what;
    std::function<std::string()> file; ///< null: no file at all
    bool loads;
    // The three addresses are compared only when loads is true, so failing rows leave them out.
    const char* base = "";
    const char* host = "";
    const char* forum = "";
};

class LoadServiceConfigurationTable : public testing::TestWithParam<Case>
{
protected:
    void TearDown() override { folder.deleteRecursively(); }
    // createTempFile only picks an unused name; the test creates the folder itself.
    juce::File folder = juce::File::createTempFile("elf");
};

// Cutting 3 bytes breaks the block length, while cutting 8 keeps it but removes all the padding,
// so the last byte is XML text, above 8 and no valid pad. Pad values 0 and 9 lie just outside 1 to
// 8. The last row adds 2 MiB of spaces, which XML allows after the root, so its size is what is
// wrong with it.
const Case cases[] = {
    {"good file", [] { return fileOf(goodXml); }, true, "http://svc.example:8090", "svc.example",
     "http://bbs.example/forum"},
    {"utf-8 byte-order mark", [] { return fileOf("\xEF\xBB\xBF" + goodXml); }, true,
     "http://svc.example:8090", "svc.example", "http://bbs.example/forum"},
    {"utf-16 little-endian",
     []
     { return fileOf(utf16le("<C><HttpPath>http://a:8090</HttpPath><BbsPath>b</BbsPath></C>")); },
     true, "http://a:8090", "a", "b"},
    {"extra elements, first of each counts, nested text joined",
     []
     {
         return fileOf("<r><x/><HttpPath>http://h<i>ost</i>:8090</HttpPath>"
                       "<HttpPath>http://second:8090</HttpPath><BbsPath>f</BbsPath>"
                       "<BbsPath>g</BbsPath></r>");
     },
     true, "http://host:8090", "host", "f"},
    {"no scheme and no port stay",
     [] { return fileOf("<r><HttpPath>h:81</HttpPath><BbsPath/></r>"); }, true, "h:81", "h:81", ""},
    {"missing file", nullptr, false},
    {"empty file", [] { return std::string(); }, false},
    {"truncated inside a block",
     [] { return fileOf(goodXml).substr(0, fileOf(goodXml).size() - 3); }, false},
    {"truncated by a whole block",
     [] { return fileOf(goodXml).substr(0, fileOf(goodXml).size() - 8); }, false},
    {"pad byte 0",
     [] { return encryptBlocks(goodXml + std::string(8 - goodXml.size() % 8, '\0'), testKey); },
     false},
    {"pad byte 9",
     [] { return encryptBlocks(goodXml + std::string(8 - goodXml.size() % 8, '\x09'), testKey); },
     false},
    {"wrong key", [] { return encryptBlocks(padded(goodXml), otherKey); }, false},
    {"not encrypted", [] { return padded(goodXml); }, false},
    {"without HttpPath", [] { return fileOf("<r><BbsPath>b</BbsPath></r>"); }, false},
    {"without BbsPath", [] { return fileOf("<r><HttpPath>http://a:8090</HttpPath></r>"); }, false},
    {"HttpPath not a child of the root",
     [] { return fileOf("<r><x><HttpPath>a</HttpPath></x><BbsPath>b</BbsPath></r>"); }, false},
    {"not xml", [] { return fileOf("HttpPath=http://a:8090\nBbsPath=b\n"); }, false},
    {"invalid utf-8",
     [] { return fileOf("<r><HttpPath>\xFF\xFE</HttpPath><BbsPath>b</BbsPath></r>"); }, false},
    {"odd utf-16", [] { return fileOf(utf16le("<r/>") + "x"); }, false},
    {"larger than a configuration", [] { return fileOf(goodXml + std::string(2 << 20, ' ')); },
     false},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadServiceConfigurationTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info)
                         {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "pad
                             // byte 0" becomes "pad_byte_0". Two labels must not come out the
                             // same, as names within a suite have to be unique.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
} // namespace

TEST_P(LoadServiceConfigurationTable, LoadsOnlyAGoodFile)
{
    const Case& c = GetParam();
    // The marker replaces whatever an earlier test installed, so the check after a failed load
    // does not depend on test order.
    ServiceConfig::install(ServiceConfig("untouched", "untouched"));
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("elf_cache.data");
    // A null function leaves the file absent; one that returns an empty string creates a file of
    // zero bytes.
    if (c.file)
    {
        const std::string bytes = c.file();
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    }
    EXPECT_EQ(loadServiceConfiguration(file, testKey), c.loads);
    const auto& config = ServiceConfig::get();
    if (c.loads)
    {
        EXPECT_EQ(config.serviceBaseAddress(), c.base);
        EXPECT_EQ(config.serviceHostName(), c.host);
        EXPECT_EQ(config.forumAddress(), c.forum);
        const std::string host = c.host; // ASCII: one UTF-16 unit per byte
        EXPECT_EQ(std::u16string(config.serviceHostNameUtf16()),
                  std::u16string(host.begin(), host.end()));
    }
    else
        EXPECT_EQ(config.serviceBaseAddress(), "untouched") << "a failed load installs nothing";
}

TEST(LoadServiceConfiguration, ReadsTheProgramFoldersFileWithTheBuildKey)
{
    const auto file = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                          .getSiblingFile("elf_cache.data");
    // A file left by an interrupted run would make the first expectation fail.
    file.deleteFile();
    EXPECT_FALSE(loadServiceConfiguration()) << "no file beside the program";

    // The file has to be encrypted with the key that the overload without arguments builds for
    // itself, so testKey would not do here.
    const auto buildKey = sonaro::ConfigurationKey::fromHex(SONARO_TEST_CONFIG_KEY);
    ASSERT_TRUE(buildKey.has_value());
    const std::string bytes = encryptBlocks(padded(goodXml), *buildKey);
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    EXPECT_TRUE(loadServiceConfiguration());
    // Removed before the last check, which reads the installed values and no longer needs the
    // file.
    file.deleteFile();
    EXPECT_EQ(ServiceConfig::get().serviceBaseAddress(), "http://svc.example:8090");
}
