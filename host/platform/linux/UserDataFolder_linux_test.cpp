/*
 * Runs the data folder functions on throwaway trees shaped like an installed package, with a
 * program folder, a share folder of defaults and a home. Most tests build a fresh InstalledTree,
 * change it to the state in question, call choose, seed or linkProgramFiles, and then look at the
 * files and links on disk. The environment is not touched, since choose takes its two variables as
 * arguments.
 */
#include "platform/UserDataFolder.h"

#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace data = sonaro::UserDataFolder;
using Tessera::Platform::TemporaryFolder;

namespace
{
// Makes the parent folders too, and replaces a file that exists. The stream is a temporary, so the
// text is flushed and the file closed before the next statement runs.
void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A missing file reads as an empty string, so a comparison with the wanted text fails rather than
// throws.
std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An installed tree: <root>/usr/lib/sonaro (the program) and <root>/usr/share/sonaro
// (its defaults), as the package lays them out.
struct InstalledTree
{
    // root has to stay the first member: the initialisers of the paths below use it, and members
    // are initialised in the order of declaration.
    TemporaryFolder root;
    fs::path program{root / "usr/lib/sonaro"};
    fs::path defaults{root / "usr/share/sonaro"};
    fs::path home{root / "home/ann"};

    InstalledTree()
    {
        write(program / "sonaro", "program");
        write(program / "images/portrait.png", "png");
        write(defaults / "setting/hotkey.xml", "<hotkeys/>");
        write(defaults / "sound/掌声/鼓掌.mp3", "clap");
        write(defaults / "vst/Resonaut.so", "effect");
        // An installed plug-in, linked as the package links it.
        write(root / "usr/lib/vst/MVerb-vst.so", "reverb");
        // The link is relative to the folder it lies in: three levels up from usr/share/sonaro/vst
        // is usr, which gives usr/lib/vst/MVerb-vst.so. Copied word for word to the home folder,
        // it would lead nowhere.
        fs::create_symlink("../../../lib/vst/MVerb-vst.so", defaults / "vst/MVerb-vst.so");
        // wav/ is there but empty, while effect/ is not made at all; a seed has to give the user
        // both.
        fs::create_directories(defaults / "wav");
        fs::create_directories(home);
    }
};
} // namespace

TEST(UserDataFolder, DefaultsLieInTheShareFolderOfTheSamePrefix)
{
    // These paths need not exist, as the answer is worked out from the text alone.
    EXPECT_EQ(data::installedDefaults("/usr/lib/sonaro"), "/usr/share/sonaro");
    EXPECT_EQ(data::installedDefaults("/tmp/root/opt/x/lib/sonaro"), "/tmp/root/opt/x/share/sonaro");
}

TEST(UserDataFolder, ChoosesBetweenTheProgramFolderAndTheUsersDataFolder)
{
    InstalledTree tree;
    const std::string program = tree.program.string();
    const std::string home = tree.home.string();
    const std::string xdg = tree.root / "xdg";
    struct Case
    {
        const char* what;
        bool portableSetting; // the program folder holds setting/
        bool defaults;        // installed defaults lie beside it
        const char* xdg;
        std::string wanted;
    };
    const Case cases[] = {
        {"portable folder, even with defaults beside it", true, true, xdg.c_str(), program},
        {"installed: $XDG_DATA_HOME/sonaro", false, true, xdg.c_str(), xdg + "/sonaro"},
        {"installed without $XDG_DATA_HOME: ~/.local/share/sonaro", false, true, nullptr,
         home + "/.local/share/sonaro"},
        {"installed with an empty $XDG_DATA_HOME", false, true, "", home + "/.local/share/sonaro"},
        {"installed with a relative $XDG_DATA_HOME, which counts as unset", false, true, "data",
         home + "/.local/share/sonaro"},
        {"a build tree's tool: writable, no setting/, no defaults", false, false, xdg.c_str(), program},
    };
    for (const auto& c : cases)
    {
        // The cases share one tree, so each starts by removing both setting/ folders, including
        // the one InstalledTree made, and then adds what it asks for.
        fs::remove_all(tree.program / "setting");
        fs::remove_all(tree.defaults / "setting");
        if (c.portableSetting)
            fs::create_directories(tree.program / "setting");
        if (c.defaults)
            fs::create_directories(tree.defaults / "setting");
        EXPECT_EQ(data::choose(program, c.xdg, home.c_str()), c.wanted) << c.what;
    }
}

TEST(UserDataFolder, AFolderTheUserCannotWriteIsInstalledEvenWithSetting)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes every folder";
    InstalledTree tree;
    fs::create_directories(tree.program / "setting");
    fs::remove_all(tree.defaults);
    // With setting/ present and the defaults gone, a writable folder would be chosen by either of
    // the first two checks, so the result rests on the missing write permission alone. The mode is
    // put back at the end, because entries cannot be removed from a folder without that
    // permission.
    ASSERT_EQ(::chmod(tree.program.c_str(), 0555), 0);
    EXPECT_EQ(data::choose(tree.program.string(), nullptr, tree.home.c_str()),
              (tree.home / ".local/share/sonaro").string());
    ::chmod(tree.program.c_str(), 0755);
}

TEST(UserDataFolder, FirstStartCopiesTheDefaults)
{
    InstalledTree tree;
    const auto folder = tree.home / ".local/share/sonaro";
    // Only home/ann exists so far; seed makes .local/share/sonaro itself.
    ASSERT_TRUE(data::seed(tree.defaults.string(), folder.string()));
    EXPECT_EQ(read(folder / "setting/hotkey.xml"), "<hotkeys/>");
    EXPECT_EQ(read(folder / "sound/掌声/鼓掌.mp3"), "clap");
    EXPECT_EQ(read(folder / "vst/Resonaut.so"), "effect");
    EXPECT_TRUE(fs::is_directory(folder / "wav"));
    EXPECT_TRUE(fs::is_directory(folder / "effect")) << "a folder the defaults lack is made empty";
    EXPECT_FALSE(fs::is_symlink(folder / "vst/Resonaut.so")) << "a copy the user owns";
    EXPECT_EQ(fs::read_symlink(folder / "vst/MVerb-vst.so"), fs::canonical(tree.root / "usr/lib/vst/MVerb-vst.so"))
        << "a link of the defaults leads to the installed file from the user's folder too";
}

TEST(UserDataFolder, SeedNeverReplacesTheUsersFiles)
{
    InstalledTree tree;
    const auto folder = tree.home / ".local/share/sonaro";
    // The user's folder has files but no setting/, as after a seed that was cut short, so seed
    // goes through the copying instead of returning early.
    write(folder / "sound/掌声/鼓掌.mp3", "my own clap");
    write(folder / "vst/Resonaut.so", "my build");
    ASSERT_TRUE(data::seed(tree.defaults.string(), folder.string()));
    EXPECT_EQ(read(folder / "sound/掌声/鼓掌.mp3"), "my own clap");
    EXPECT_EQ(read(folder / "vst/Resonaut.so"), "my build");
    EXPECT_EQ(read(folder / "setting/hotkey.xml"), "<hotkeys/>") << "what was missing is copied";
}

TEST(UserDataFolder, LaterStartsDoNotBringBackWhatTheUserRemoved)
{
    InstalledTree tree;
    const auto folder = tree.home / ".local/share/sonaro";
    ASSERT_TRUE(data::seed(tree.defaults.string(), folder.string()));
    // setting/ exists after the first seed, so the second returns before it copies anything: the
    // removed sound stays away and the changed hotkeys stay.
    fs::remove(folder / "sound/掌声/鼓掌.mp3");
    write(folder / "setting/hotkey.xml", "<hotkeys>mine</hotkeys>");
    ASSERT_TRUE(data::seed(tree.defaults.string(), folder.string()));
    EXPECT_FALSE(fs::exists(folder / "sound/掌声/鼓掌.mp3"));
    EXPECT_EQ(read(folder / "setting/hotkey.xml"), "<hotkeys>mine</hotkeys>");
}

TEST(UserDataFolder, ProgramFilesAreLinkedAndTheUsersOwnStay)
{
    InstalledTree tree;
    const auto folder = tree.home / ".local/share/sonaro";
    ASSERT_TRUE(data::seed(tree.defaults.string(), folder.string()));
    write(tree.program / "cefclient", "helper");
    write(tree.program / "sound/x.mp3", "not linked: a data folder's name");
    write(folder / "cefclient", "the user's own file");
    // This link leads into the program folder to a file that does not exist, so the first loop of
    // linkProgramFiles removes it.
    fs::create_symlink(tree.program / "removed-helper", folder / "removed-helper");
    // This one leads outside the program folder, so the first loop passes over it; the second
    // finds the name images in the program folder and replaces the link.
    fs::create_symlink(tree.root / "elsewhere", folder / "images");

    ASSERT_TRUE(data::linkProgramFiles(tree.program.string(), folder.string()));
    EXPECT_EQ(fs::read_symlink(folder / "sonaro"), tree.program / "sonaro");
    EXPECT_EQ(read(folder / "images/portrait.png"), "png") << "a stale link points at the program again";
    EXPECT_EQ(read(folder / "cefclient"), "the user's own file");
    // The program folder has a sound/ too by now, yet the seeded folder stays a real one.
    EXPECT_FALSE(fs::is_symlink(folder / "sound"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "removed-helper"))) << "a link to a removed file goes";

    // The links are right already and are passed over; creating one again over its own name would
    // fail and turn the result false.
    ASSERT_TRUE(data::linkProgramFiles(tree.program.string(), folder.string())) << "a second start";
    EXPECT_EQ(fs::read_symlink(folder / "sonaro"), tree.program / "sonaro");
}
