/*
 * Exercises the helper-based dialogs from end to end, with a shell script in the helper's place. A
 * test writes the script into a temporary folder, points PATH there and calls
 * DesktopDialogs::create(), so the real search, process start and answer parsing run without a
 * display. The script saves its arguments to a file, which arguments() reads back. PATH belongs to
 * the whole process, so TearDown puts it back.
 */
#include "platform/gui/DesktopDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Tessera::Platform;
namespace fs = std::filesystem;

namespace
{

/** A folder with a stand-in "zenity" that records its arguments one per line and
    answers with the output and exit code it is given; PATH holds only that folder. */
class FakeHelperFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder =
            fs::temp_directory_path() /
            ("dialogs-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(folder);
        const char* old = std::getenv("PATH");
        // Copied into a string because a later setenv may invalidate the pointer from getenv.
        savedPath = old ? old : "";
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(folder);
    }
    // With output "Yes" and code 1 the script prints Yes and a newline, then exits with 1. The
    // output lands between single quotes in the script, so it must not contain one. A second call
    // with the same name replaces the script.
    void installHelper(const std::string& name, const std::string& output, int code)
    {
        const fs::path script = folder / name;
        // The stream is a temporary and closes at the end of this statement; Linux refuses to run
        // a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << (folder / "args").string() << "'\nprintf '%s\\n' '" << output
                              << "'\nexit " << code << "\n";
        // The search accepts only files with execute permission.
        fs::permissions(script, fs::perms::owner_all);
        setenv("PATH", folder.c_str(), 1);
    }
    std::string arguments() const
    {
        std::ifstream in(folder / "args");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
    std::string savedPath;
};

} // namespace

TEST_F(FakeHelperFixture, NoHelperInstalledMeansNoDialogs)
{
    // The folder is still empty, so helpers installed on the machine stay out of sight.
    setenv("PATH", folder.c_str(), 1);
    EXPECT_EQ(DesktopDialogs::create(), nullptr);
}

TEST_F(FakeHelperFixture, TextReachesTheHelperAsOneArgumentWithoutShellExpansion)
{
    installHelper("zenity", "", 0);
    auto dialogs = DesktopDialogs::create();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(
        dialogs->messageBox("Warning", "a \"b\" $(touch x) `y`; z", DesktopDialogs::Icon::warning),
        DesktopDialogs::Answer::ok);
    // A shell in between would have expanded the substitutions or split the text at the semicolon.
    EXPECT_EQ(arguments(),
              "--warning\n--no-markup\n--title\nWarning\n--text\na \"b\" $(touch x) `y`; z\n");
}

TEST_F(FakeHelperFixture, QuestionAnswersFollowTheButtonPressed)
{
    // The buttons share code 1, so only the output tells them apart; code 5 stands for a helper
    // that broke down.
    const struct
    {
        std::string output;
        int code;
        DesktopDialogs::Answer answer;
    } cases[] = {{"Yes", 1, DesktopDialogs::Answer::yes},
                 {"No", 1, DesktopDialogs::Answer::no},
                 {"Cancel", 1, DesktopDialogs::Answer::cancel},
                 {"", 1, DesktopDialogs::Answer::cancel}, // window closed
                 {"", 5, DesktopDialogs::Answer::failed}};
    for (const auto& c : cases)
    {
        installHelper("zenity", c.output, c.code);
        EXPECT_EQ(
            DesktopDialogs::create()->messageBox("Question", "?", DesktopDialogs::Icon::question),
            c.answer)
            << c.output << " " << c.code;
    }
}

TEST_F(FakeHelperFixture, FileDialogAnswersThePathOrNothingWhenCancelled)
{
    // The space checks that the path is taken whole, and the comparison that the script's final
    // newline is gone.
    installHelper("zenity", "/tmp/chosen file.tsf", 0);
    const DesktopDialogs::FileFilter filter{"Presets", {"*.tsf"}};
    EXPECT_EQ(DesktopDialogs::create()->saveFile("Save", filter, "/tmp/p", "a b.tsf"),
              "/tmp/chosen file.tsf");
    EXPECT_NE(arguments().find("--filename\n/tmp/p/a b.tsf\n"), std::string::npos);
    EXPECT_NE(arguments().find("--file-filter\nPresets | *.tsf\n"), std::string::npos);
    installHelper("zenity", "", 1);
    EXPECT_EQ(DesktopDialogs::create()->openFile("Open", filter, "/tmp"), "");
}

TEST_F(FakeHelperFixture, KDialogStandsInWhenZenityIsMissing)
{
    // With no zenity in the folder the search moves on; 2 is kdialog's code for Cancel.
    installHelper("kdialog", "", 2);
    EXPECT_EQ(DesktopDialogs::create()->messageBox("Question", "?", DesktopDialogs::Icon::question),
              DesktopDialogs::Answer::cancel);
}
