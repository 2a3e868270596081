/*
 * Checks the patching code at two levels. Hand-built bytes cover a good read and each failure
 * status; then the command-line tool patches a copy of a probe program, which is run before and
 * after to see the values it reads. The second part goes through the shell and collects output in
 * a file.
 */
#include "shell/tools/TSFConfigurationPatch.h"

#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Tessera
{
namespace
{

std::vector<std::uint8_t> load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string run(const std::string& command, const std::string& outputFile)
{
    // A non-zero exit becomes a fixed text, so the comparison with the expected output fails
    // visibly.
    if (std::system((command + " > " + outputFile).c_str()) != 0)
        return "(failed)";
    const auto bytes = load(outputFile);
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(TSFConfigurationPatch, FindsExactlyOneWellFormedBlock)
{
    const std::string open = "<EmbeddedPluginConfiguration>";
    const std::string close = "</EmbeddedPluginConfiguration>";
    // Four characters and 1409 blanks fill the 1413 of the content area. The first opening tag is
    // a decoy at offset 4: its closing tag would have to be at 4 + 29 + 1413 = 1446, which falls
    // among the real block's blanks.
    const std::string content = "a=1," + std::string(1409, ' ');
    std::string file =
        "junk" + open + "fake" + close + '\0' + open + content + close + '\0' + "end";
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    std::string read;
    ASSERT_EQ(TSFConfigurationPatch::readContent(bytes, read), TSFConfigurationPatch::Status::ok);
    EXPECT_EQ(read, "a=1,");

    auto twice = bytes;
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(TSFConfigurationPatch::readContent(twice, read),
              TSFConfigurationPatch::Status::ambiguous);
    // bytes still holds its one well-formed block, so this refusal and the next come from the
    // content alone.
    EXPECT_EQ(TSFConfigurationPatch::writeContent(bytes, std::string(1414, 'x')),
              TSFConfigurationPatch::Status::tooLong);
    EXPECT_EQ(TSFConfigurationPatch::writeContent(bytes, "a=<,"),
              TSFConfigurationPatch::Status::badContent);
    std::vector<std::uint8_t> none{1, 2, 3};
    EXPECT_EQ(TSFConfigurationPatch::readContent(none, read),
              TSFConfigurationPatch::Status::notFound);
}

TEST(TSFConfigurationPatch, PatchedProgramReadsThePatchedValues)
{
    Platform::TemporaryFolder folder;
    const std::string copy = folder / "probe";
    const std::string out = folder / "out.txt";
    ASSERT_EQ(std::system(("cp '" CONFIG_PROBE_PATH "' '" + copy + "'").c_str()), 0);
    // The probe prints the ID as a number: QRsn, first character highest, is 0x5152736E, or
    // 1364357998.
    EXPECT_EQ(run("'" + copy + "' 2in2out", out), "Resonaut 1364357998 1\n");

    const std::string tool = CONFIG_TOOL_PATH;
    ASSERT_EQ(std::system(("'" + tool + "' write '" + copy +
                           "' 'effectName=Patched,uniqueID=ABCD,2in2out=-1,'")
                              .c_str()),
              0);
    EXPECT_EQ(run("'" + tool + "' read '" + copy + "'", out),
              "effectName=Patched,uniqueID=ABCD,2in2out=-1,\n");
    EXPECT_EQ(run("'" + tool + "' get '" + copy + "' uniqueID", out), "ABCD\n");
    // ABCD in the same way is 0x41424344, or 1094861636.
    EXPECT_EQ(run("'" + copy + "' 2in2out", out), "Patched 1094861636 -1\n")
        << "the program's own lookups read the patched block";
}

} // namespace Tessera
