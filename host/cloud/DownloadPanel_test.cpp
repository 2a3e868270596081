/*
 * Runs the download panel end to end: requests go through scripted prompts, the real thread and
 * worker fetch from a reference service, and the results are checked on disk, in the record, in
 * the cells and in the notices. Each test has its own temporary root with a program folder and the
 * service's content side by side. Status changes and notices arrive as posted messages, so a test
 * has to dispatch them before it looks. Rebuilding the panel on the same folder stands for a
 * restart of the program.
 */
#include "cloud/DownloadPanel.h"

#include "cloud/DownRecord.h"
#include "cloud/ServiceConfig.h"
#include "cloud/SessionCookie.h"
#include "cloud/testing/TestArchives.h"
#include "service/ReferenceService.h"
#include "settings/MyMessage.h"
#include "settings/testing/MessageLoop.h"

#include <gtest/gtest.h>

using sonaro::testing::ArchiveEntry;
using sonaro::testing::makeArchive;

namespace
{
const juce::String rainCategory = juce::String::fromUTF8("雨天");

// Collects the notice texts in order of arrival; messages with another code are passed over.
struct Notices : juce::MessageListener
{
    void handleMessage(const juce::Message& message) override
    {
        if (const auto* my = dynamic_cast<const MyMessage*>(&message); my && my->code == 35)
            texts.add(my->text1);
    }
    juce::StringArray texts;
};

// Answers in place of the dialogs. With no category set it acts as a user who cancels, and it
// counts the overwrite questions so that a test can tell whether one was asked.
struct Prompts : DownloadPrompts
{
    std::optional<juce::String> category;
    bool overwrite = true;
    int overwriteQuestions = 0;
    std::optional<juce::String> chooseCategory(int, const juce::File&) override { return category; }
    bool confirmOverwrite(int) override
    {
        ++overwriteQuestions;
        return overwrite;
    }
    void showMessage(const juce::String& text) override { messages.add(text); }
    juce::StringArray messages;
};

void write(const juce::File& file, const juce::String& text)
{
    // The parent is made first because most content files lie in folders that don't exist yet.
    file.getParentDirectory().createDirectory();
    file.replaceWithText(text);
}

void write(const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(bytes.getData(), bytes.getSize());
}

/** A program folder with its libraries, the reference service with content,
    and a download panel on them. */
struct Downloads : testing::Test
{
    void SetUp() override
    {
        root.createDirectory();
        program.getChildFile("sound").getChildFile(rainCategory).createDirectory();
        program.getChildFile("sound/b").createDirectory();
        program.getChildFile("effect/rack").createDirectory();
        program.getChildFile("vst").createDirectory();
        program.getChildFile("setting").createDirectory();

        write(content.getChildFile("sound/pack/rain.mp3"), "RAIN");
        write(content.getChildFile("sound/a.mp3"), "A");
        write(content.getChildFile("effect/fx/warm.efx"), "WARM");
        write(content.getChildFile("effect/fx/warm.plugins.json"), "[\"Resonaut\"]");
        write(content.getChildFile("effect/fx/cool.efx"), "COOL");
        write(content.getChildFile("effect/fx/cool.plugins.json"), "[\"Resonaut\", \"Old\"]");
        write(content.getChildFile("vst/Resonaut.so"), "ELF");
        ReferenceService::Options options;
        options.contentFolder = content;
        ASSERT_TRUE(service.start(options));
        // The service's address is asked for after it has started, and the configuration is
        // installed before the panel is built.
        ServiceConfig::install(ServiceConfig(service.address(), service.address() + "/bbs"));
        SessionCookie::setSessionCookie("", "");
        makePanel();
    }
    void TearDown() override
    {
        // The panel goes first: its destructor waits for the download thread, which may still need
        // the service and the folders.
        panel.reset();
        service.stop();
        root.deleteRecursively();
    }

    void makePanel()
    {
        auto owned = std::make_unique<Prompts>();
        owned->category = rainCategory;
        // The panel takes ownership, so this pointer is good only until the next makePanel or
        // TearDown.
        prompts = owned.get();
        // The old panel and its thread must be gone before the new one reads the same record file.
        panel.reset();
        panel = std::make_unique<DownloadPanel>(notices, program, std::move(owned));
        panel->setBounds(0, 0, 620, 400);
    }

    /** Asks for the download and waits for its end: the item's status. */
    int download(int kind, const juce::String& name)
    {
        // An accepted request is in the list by the time requestDownload returns, so an unchanged
        // count means it was cancelled or ignored. That gives 0, which is no status value.
        const int before = panel->getList().getItems().size();
        panel->requestDownload(kind, name, service.address());
        if (panel->getList().getItems().size() == before)
            return 0;
        // The number of rounds is bounded, so a download that never ends returns as still
        // downloading and fails the test instead of hanging it.
        for (int i = 0; i < 500; ++i)
        {
            sonaro::test::dispatchPendingMessages();
            // Index 0 is the item just requested, as new ones go to the top.
            const int status = panel->getList().getItems()[0].status;
            if (status != DownloadItem::downloading)
                return status;
        }
        return DownloadItem::downloading;
    }

    /** Every file below the test's root folder but the service's content, as relative paths. */
    juce::StringArray filesBelowRoot() const
    {
        juce::StringArray out;
        // The content folder is left out because the tests themselves add files there.
        for (const auto& entry : juce::RangedDirectoryIterator(root, true, "*", juce::File::findFiles))
            if (!entry.getFile().isAChildOf(content))
                out.add(entry.getFile().getRelativePathFrom(root));
        out.sort(false);
        return out;
    }

    juce::File root = juce::File::createTempFile("downloads");
    juce::File program = root.getChildFile("program");
    juce::File content = root.getChildFile("content");
    ReferenceService service;
    Notices notices;
    Prompts* prompts = nullptr;
    std::unique_ptr<DownloadPanel> panel;
};
} // namespace

TEST_F(Downloads, ASoundPackLandsInTheChosenCategoryUnderItsOwnName)
{
    // The part before the "/" chooses the content on the service but makes no folder locally: the
    // file ends up as rain.mp3 directly in the category.
    EXPECT_EQ(download(1, "pack/rain"), DownloadItem::complete);
    const auto folder = program.getChildFile("sound").getChildFile(rainCategory);
    EXPECT_EQ(folder.getChildFile("rain.mp3").loadFileAsString(), "RAIN");
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "*.zip").size(), 0);

    ASSERT_EQ(panel->getList().getNumCells(), 1);
    const auto& item = panel->getList().getCell(0)->getItem();
    EXPECT_EQ(item.displayName(), "rain");
    EXPECT_EQ(item.category, rainCategory);
    EXPECT_TRUE(panel->getList().getCell(0)->getTooltip().contains(
        juce::String::fromUTF8("状态:下载完成")));
    // The closing notice is itself posted while the panel handles the status message, so it can
    // still be waiting after download returns.
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(notices.texts.size(), 2);
    EXPECT_EQ(notices.texts[0], juce::String::fromUTF8("新增下载:pack/rain"));
    EXPECT_EQ(notices.texts[1], juce::String::fromUTF8("下载完成:pack/rain"));
    EXPECT_EQ(DownRecord::read(program.getChildFile("setting/down-record.xml"))[0].status, 4);

    // The same name again: the overwrite question; refused, nothing is queued.
    prompts->overwrite = false;
    // Another pack, but the same last part "rain", so the check meets the rain.mp3 from the first
    // download. The 0 says that no item was added.
    EXPECT_EQ(download(1, "other/rain"), 0);
    EXPECT_EQ(prompts->overwriteQuestions, 1);
    sonaro::test::dispatchPendingMessages();
    EXPECT_EQ(notices.texts[2], juce::String::fromUTF8("用户取消下载:other/rain"));
    EXPECT_EQ(panel->getList().getItems().size(), 1);
}

TEST_F(Downloads, ArchivesTakeTheFirstFreeNumberedName)
{
    const auto folder = program.getChildFile("sound/b");
    // A free name is used without a number; the next ones tried are rain2 and rain3, with no
    // rain1.
    EXPECT_EQ(DownloadWorker::freeArchiveFile(folder, "rain").getFileName(), "rain.zip");
    write(folder.getChildFile("rain.zip"), "first");
    write(folder.getChildFile("rain2.zip"), "second");
    EXPECT_EQ(DownloadWorker::freeArchiveFile(folder, "rain").getFileName(), "rain3.zip");
    // A download beside them leaves them alone.
    prompts->category = "b";
    // Both taken names stay as they were, and no archive is left under the free name rain3.zip
    // either.
    EXPECT_EQ(download(1, "pack/rain"), DownloadItem::complete);
    EXPECT_EQ(folder.getChildFile("rain.zip").loadFileAsString(), "first");
    EXPECT_FALSE(folder.getChildFile("rain3.zip").exists());
    EXPECT_TRUE(folder.getChildFile("rain.mp3").existsAsFile());
}

TEST_F(Downloads, AnEffectFetchesItsPluginsIntoVstOnce)
{
    prompts->category = "rack";
    // "Old" is there as a Windows plug-in already: accepted, not fetched.
    write(program.getChildFile("vst/Old.dll"), "PE");
    // The plug-in list of this effect names only Resonaut, which isn't in the vst folder yet and
    // has to be fetched.
    EXPECT_EQ(download(2, "fx/warm"), DownloadItem::complete);
    EXPECT_EQ(program.getChildFile("effect/rack/warm.efx").loadFileAsString(), "WARM");
    EXPECT_EQ(program.getChildFile("vst/Resonaut.so").loadFileAsString(), "ELF");
    EXPECT_FALSE(program.getChildFile("vst/Resonaut.zip").exists());

    // Resonaut.so is there now: the service no longer needs to have it.
    content.getChildFile("vst/Resonaut.so").deleteFile();
    // This effect names Resonaut and Old. Neither can be had from the service now, so completing
    // shows that a .so or a .dll already present is enough.
    EXPECT_EQ(download(2, "fx/cool"), DownloadItem::complete);
    EXPECT_EQ(program.getChildFile("effect/rack/cool.efx").loadFileAsString(), "COOL");
}

TEST_F(Downloads, AFailingStepFailsTheItemAndKeepsItsRecord)
{
    prompts->category = "rack";
    write(content.getChildFile("effect/fx/number.efx"), "N");
    write(content.getChildFile("effect/fx/number.plugins.json"), "[1]");
    write(content.getChildFile("effect/fx/object.efx"), "O");
    write(content.getChildFile("effect/fx/object.plugins.json"), "{\"a\":1}");
    write(content.getChildFile("effect/fx/missing.efx"), "M");
    write(content.getChildFile("effect/fx/missing.plugins.json"), "[\"Nowhere\"]");
    write(content.getChildFile("effect/fx/escape.efx"), "E");
    write(content.getChildFile("effect/fx/escape.plugins.json"), "[\"../../escape\"]");
    write(content.getChildFile("effect/fx/empty.efx"), "EMPTY");
    write(content.getChildFile("effect/fx/empty.plugins.json"), "[]");

    // In turn: no such content, a list holding a number, JSON that isn't a list, a plug-in the
    // service doesn't have, and a plug-in name that leads out of the vst folder.
    for (const char* name : {"fx/none", "fx/number", "fx/object", "fx/missing", "fx/escape"})
        EXPECT_EQ(download(2, name), DownloadItem::failed) << name;
    // An empty list is valid: the effect needs no plug-ins.
    EXPECT_EQ(download(2, "fx/empty"), DownloadItem::complete);
    prompts->category = rainCategory;
    EXPECT_EQ(download(1, "pack/none"), DownloadItem::failed);

    sonaro::test::dispatchPendingMessages();
    EXPECT_TRUE(notices.texts.contains(juce::String::fromUTF8("下载失败:pack/none")));
    const auto record = DownRecord::read(program.getChildFile("setting/down-record.xml"));
    // Five failed effects, the empty one and the failed sound make 7. The newest comes first, so
    // index 0 is the sound and index 1 is fx/empty.
    ASSERT_EQ(record.size(), 7);
    EXPECT_EQ(record[0].name, "pack/none");
    EXPECT_EQ(record[0].status, DownloadItem::failed);
    EXPECT_EQ(record[1].status, DownloadItem::complete);
    // Neither the failed effects nor the refused plug-in left files behind.
    EXPECT_EQ(program.getChildFile("effect/rack").findChildFiles(juce::File::findFiles, false).size(), 1);
    // "../../escape" taken from the vst folder would land in the test's root, which is why the
    // archive is looked for there.
    EXPECT_FALSE(root.getChildFile("escape.zip").exists());
    EXPECT_FALSE(program.getChildFile("escape.so").exists());
}

TEST_F(Downloads, AfterARestartADownloadingItemIsIncompleteAndTheRecordKeepsItsForm)
{
    prompts->category = "b";
    EXPECT_EQ(download(1, "a"), DownloadItem::complete);
    const auto record = program.getChildFile("setting/down-record.xml").loadFileAsString();
    // "1.gA" is the name "a" and "1.hA" the category "b" in base-64 text form.
    EXPECT_TRUE(record.contains("<item name=\"1.gA\"  id=\"")) << record;
    EXPECT_TRUE(record.contains("\"  type=\"1\" dir=\"1.hA\"  status=\"4\" />\r\n</down>")) << record;

    // An item still downloading when the program ended.
    auto items = DownRecord::read(program.getChildFile("setting/down-record.xml"));
    // The status is set by hand, since waiting for a real download to be interrupted would depend
    // on timing.
    items.getReference(0).status = DownloadItem::downloading;
    DownRecord::write(program.getChildFile("setting/down-record.xml"), items);
    makePanel();
    ASSERT_EQ(panel->getList().getNumCells(), 1);
    EXPECT_EQ(panel->getList().getItems()[0].status, DownloadItem::incomplete);
    EXPECT_TRUE(panel->getList().getCell(0)->getTooltip().contains(
        juce::String::fromUTF8("状态:未完成")));
    // An unfinished item is shown again but not started again.
    EXPECT_EQ(panel->queueLength(), 0);
}

TEST_F(Downloads, ARecordCutShortKeepsItsFirstItemABackupAndTellsTheUserOnce)
{
    const auto recordFile = program.getChildFile("setting/down-record.xml");
    auto first = DownloadItem::create(1, "first", service.address());
    first.category = "b";
    first.status = DownloadItem::complete;
    // A copy keeps the kind, category and status, so only the name and the id have to differ.
    auto second = first;
    second.name = "second";
    second.id = juce::Uuid().toDashedString();
    const auto whole = DownRecord::text({first, second}).toStdString();
    // Cut inside the second item.
    const auto cut = whole.substr(0, whole.find(second.id.toStdString()) + 4);
    write(recordFile, juce::MemoryBlock(cut.data(), cut.size()));

    makePanel();
    // The damage message is sent through the message loop and not from the constructor, so it has
    // to be dispatched first.
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(prompts->messages.size(), 1);
    const auto copies = recordFile.getParentDirectory().findChildFiles(juce::File::findFiles, false,
                                                                       "down-record.xml.damaged-*");
    ASSERT_EQ(copies.size(), 1);
    juce::MemoryBlock kept;
    ASSERT_TRUE(copies[0].loadFileAsData(kept));
    // The copy has to hold the damaged bytes as they were, not a repaired document.
    EXPECT_EQ(kept.toString().toStdString(), cut);
    EXPECT_TRUE(prompts->messages[0].contains(copies[0].getFullPathName()));
    ASSERT_EQ(panel->getList().getItems().size(), 1);
    EXPECT_EQ(panel->getList().getItems()[0].id, first.id);

    // One new download: the record holds it and the kept item.
    prompts->category = "b";
    EXPECT_EQ(download(1, "a"), DownloadItem::complete);
    const auto items = DownRecord::read(recordFile);
    // The rewritten record is built from the list, so the salvaged item stays in it behind the new
    // one.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, "a");
    EXPECT_EQ(items[1].id, first.id);
    EXPECT_EQ(items[1].name, "first");

    // The next start reads a whole record and says nothing.
    makePanel();
    sonaro::test::dispatchPendingMessages();
    // makePanel made new prompts, so this counts the messages of the second start alone.
    EXPECT_TRUE(prompts->messages.isEmpty());
    // The record and the one copy; the second start added no other.
    EXPECT_EQ(recordFile.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*").size(), 2);
}

TEST_F(Downloads, AHostileArchiveWritesNothingOutsideItsFolder)
{
    // Taken before any request, so the record file doesn't exist yet.
    const auto before = filesBelowRoot();
    // The paths climb with "..", climb after first going down, start at the root, or use a
    // backslash. The last two lists have entries flagged true, whose text is a path instead of
    // content. Where an ordinary ok.mp3 comes first, it must not be left behind either.
    const std::vector<std::vector<ArchiveEntry>> hostile{
        {{"ok.mp3", "fine"}, {"../escape.mp3", "out"}},
        {{"ok.mp3", "fine"}, {"sub/../../../escape.mp3", "out"}},
        {{"/tmp/sonaro-absolute-escape.mp3", "out"}},
        {{"..\\escape.mp3", "out"}},
        {{"link", root.getFullPathName(), true}, {"link/escape.mp3", "out"}},
        {{"evil", "/etc/passwd", true}}};
    for (std::size_t i = 0; i < hostile.size(); ++i)
    {
        const auto name = "hostile" + juce::String(int(i));
        write(content.getChildFile("sound/pack/" + name + ".zip"), makeArchive(hostile[i]));
        EXPECT_EQ(download(1, "pack/" + name), DownloadItem::failed) << name;
    }
    // Not a ZIP archive, or one with nothing in it.
    write(content.getChildFile("sound/pack/corrupt.zip"), "PK\x03\x04 not really");
    // A well-formed archive without entries counts as a failure too.
    write(content.getChildFile("sound/pack/empty.zip"), makeArchive({}));
    EXPECT_EQ(download(1, "pack/corrupt"), DownloadItem::failed);
    EXPECT_EQ(download(1, "pack/empty"), DownloadItem::failed);

    auto after = filesBelowRoot();
    // Every request rewrites the record, so it's the one new file to expect.
    after.removeString("program/setting/down-record.xml");
    for (const auto& file : after)
        EXPECT_TRUE(before.contains(file)) << file;
    // This path lies outside the test's root, where the comparison above can't see it.
    EXPECT_FALSE(juce::File("/tmp/sonaro-absolute-escape.mp3").exists());
}

TEST_F(Downloads, AZipBombStopsAtTheUnpackLimit)
{
    // 4 MiB of zeros packs into a few kilobytes.
    const juce::String zeros = juce::String::repeatedString("0", 4 * 1024 * 1024);
    write(content.getChildFile("sound/pack/bomb.zip"), makeArchive({{"bomb.mp3", zeros, false, 9}}));
    EXPECT_LT(content.getChildFile("sound/pack/bomb.zip").getSize(), 100 * 1024);

    // The worker is called directly because the panel builds its own without passing a limit; the
    // category, normally set from the prompt, is filled in by hand.
    DownloadItem item = DownloadItem::create(1, "pack/bomb", service.address());
    item.category = rainCategory;
    // The file unpacks to 4194304 bytes, above this limit of 1048576 and below the 8388608 used
    // further down, so the same archive fails here and completes there.
    EXPECT_EQ(DownloadWorker(program, 1024 * 1024).download(item), DownloadItem::failed);
    EXPECT_FALSE(program.getChildFile("sound").getChildFile(rainCategory).getChildFile("bomb.mp3").exists());
    EXPECT_EQ(DownloadWorker(program, 8 * 1024 * 1024).download(item), DownloadItem::complete);
}

TEST_F(Downloads, CancellingTheCategoryQueuesNothing)
{
    prompts->category.reset();
    EXPECT_EQ(download(1, "pack/rain"), 0);
    // Kind 3 is dropped before any prompt or notice, which is why only the cancelled request
    // leaves a text.
    panel->requestDownload(3, "pack/rain", service.address());
    sonaro::test::dispatchPendingMessages();
    ASSERT_EQ(notices.texts.size(), 1);
    EXPECT_EQ(notices.texts[0], juce::String::fromUTF8("用户取消下载:pack/rain"));
    // The record is first written when an item is added, and none was.
    EXPECT_FALSE(program.getChildFile("setting/down-record.xml").exists());
}

TEST_F(Downloads, CellsFlowInColumnsOf150)
{
    prompts->category = "b";
    // Nothing is dispatched here: the cells are made within requestDownload, so the layout doesn't
    // depend on how the downloads end.
    for (int i = 0; i < 5; ++i)
        panel->requestDownload(1, "x" + juce::String(i), service.address());
    panel->setBounds(0, 0, 460, 300);
    const auto& list = panel->getList();
    ASSERT_EQ(list.getNumCells(), 5);
    // Taken from the list's real width, as a scroll bar may use some of the 460. With all of it
    // there are 3 columns, and cell 4 sits at x 150, y 60.
    const int columns = panel->getList().getWidth() / 150;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.getCell(i)->getBounds(),
                  juce::Rectangle<int>((i % columns) * 150, (i / columns) * 60, 140, 50));
    // Rounds the number of rows up: 5 cells in 3 columns give (5 + 2) / 3 = 2 rows, 120 high.
    EXPECT_EQ(list.getHeight(), ((5 + columns - 1) / columns) * 60);
    // The newest first.
    EXPECT_EQ(list.getCell(0)->getItem().name, "x4");
}
