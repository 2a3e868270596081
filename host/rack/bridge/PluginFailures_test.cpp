/*
 * Checks the crash list that PluginFailures writes, using real files in a temporary folder. One
 * test covers repeated failures, the other a write that is cut short by a file size limit set on
 * the test process itself.
 */
#include "rack/bridge/PluginFailures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
using sonaro::PluginFailure;
using sonaro::PluginFailures;

/** Files this process writes cannot grow beyond `bytes` while it lives (a full disk):
    a write past it fails with EFBIG instead of ending the process. */
class FileSizeLimit
{
public:
    // Lowers only the soft limit, so the destructor may raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit goes back first, while the signal is still ignored, and the old handler last.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler)(int) = nullptr;
};

struct CrashListFolder
{
    CrashListFolder() { folder.createDirectory(); }
    ~CrashListFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("plugin-failures-", "");
    // Built from folder, so it must stay declared after it.
    juce::File list = folder.getChildFile("plugin_err.log");
};

TEST(PluginFailures, EachFailedFileIsAddedToTheCrashListOnce)
{
    CrashListFolder rig;
    ASSERT_TRUE(rig.list.replaceWithText("/vst/Old.so\n", false, false, "\n"));
    PluginFailures failures(rig.list);
    failures.report({"Crash", "/vst/Crash.so", false, "signal 11"});
    failures.report({"Crash", "/vst/Crash.so", false, "signal 11"});
    failures.report({"Hang", "/vst/Hang.so", true, ""});
    // The second Crash report adds no line. The rewrite joins lines with newlines only between
    // them, so the last one has none.
    EXPECT_EQ(rig.list.loadFileAsString(), "/vst/Old.so\n/vst/Crash.so\n/vst/Hang.so");
    // Memory keeps repeats, unlike the file: two Crash reports and one Hang.
    EXPECT_EQ(failures.all().size(), 3u);
}

TEST(PluginFailures, AWriteThatCannotFinishKeepsTheListAsItWas)
{
    CrashListFolder rig;
    juce::String old;
    for (int i = 0; i < 40; ++i)
        old << "/home/user/.vst/Plugin" << i << ".so\n";
    ASSERT_TRUE(rig.list.replaceWithText(old, false, false, "\n"));
    PluginFailures failures(rig.list);
    {
        // Room for less than the list and its new line.
        const FileSizeLimit diskFull(rlim_t(old.getNumBytesAsUTF8() / 2));
        // The old list is 1110 bytes (10 lines of 27, 30 of 28), so the limit is 555, while the
        // new text would need 1134.
        failures.report({"Crash", "/home/user/.vst/Crash.so", false, "signal 11"});
    }
    EXPECT_EQ(rig.list.loadFileAsString(), old);
    EXPECT_EQ(rig.folder.getNumberOfChildFiles(juce::File::findFiles), 1); // no temporary left
    // The failure is still recorded in memory although its line never reached the file.
    EXPECT_EQ(failures.all().size(), 1u);
}
} // namespace
