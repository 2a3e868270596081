/*
 * Checks the dialog classes without opening a window. Text cleaning and width rules are called
 * directly, a null helper stands for a desktop without dialogs, and FakeEditorDialogs supplies the
 * user's answers and records the menus it was given.
 */
#include "gui/TSFEditDialog.h"
#include "gui/TSFFileDialog.h"
#include "gui/TSFMessageBox.h"
#include "gui/TSFPopupMenuItem.h"
#include "gui/testing/GuiTestEditor.h"

#include <gtest/gtest.h>

using namespace Tessera;
using namespace Tessera::testing;

TEST(TSFFileDialog, ProposedNameKeepsItsLengthWithForbiddenCharactersAsSpaces)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {{"a:b/c?d", "a b c d"}, {"|\"*<>", "     "}, {"Lead 2.tsf", "Lead 2.tsf"}};
    for (const auto& c : cases)
        EXPECT_EQ(TSFFileDialog::cleanName(c.in), c.out);
}

TEST(TSFFileDialog, WithoutADialogHelperTheDialogsFailAsDocumented)
{
    std::string chosen;
    TSFFileDialog dialog("/tmp", {"Presets", {"tsf"}}, "Save");
    EXPECT_EQ(dialog.saveFile(nullptr, "x", chosen), Result::missingObject);
    EXPECT_EQ(dialog.openFile(nullptr, chosen), Result::missingObject);
    // The code has its top bit set, so the unsigned literal is cast to match the int that show()
    // returns.
    EXPECT_EQ(TSFMessageBox("text", 1).show(nullptr), int(0x8000000A));
}

TEST(TSFEditDialog, OnlyTheFirstCommaBecomesAPointAndTheWidthStaysWithinLimits)
{
    EXPECT_EQ(TSFEditDialog::acceptedText("1,5"), "1.5");
    EXPECT_EQ(TSFEditDialog::acceptedText("1,5,7"), "1.5,7");
    EXPECT_EQ(TSFEditDialog::acceptedText(std::string(80, '9')).size(), 63u);
    // The larger of minimum and sample length is taken first, then limited: max(2, 1) = 2 becomes
    // 3, max(7, 6) stays 7, and 100 becomes 63.
    EXPECT_EQ(TSFEditDialog::columnsFor(2, "1"), 3);
    EXPECT_EQ(TSFEditDialog::columnsFor(7, "-000.0"), 7);
    EXPECT_EQ(TSFEditDialog::columnsFor(1, std::string(100, 'x')), 63);
    FakeEditorDialogs fake;
    fake.typedText = "2,25";
    TSFEditDialog dialog("1.0");
    EXPECT_EQ(dialog.show(fake, 0, 0, 7, "888.888"), 1);
    EXPECT_EQ(dialog.getText(), "2.25");
    // Cancelling must leave the dialog's original text as it was.
    fake.textAccepted = false;
    TSFEditDialog cancelled("1.0");
    EXPECT_EQ(cancelled.show(fake, 0, 0, 7, "888.888"), 0);
    EXPECT_EQ(cancelled.getText(), "1.0");
}

TEST(TSFPopupMenuItem, ShowUpdatesEveryItemRunsTheChosenListenerAndNothingWhenDismissed)
{
    struct Listener : TSFPopupItemListener
    {
        int* updates;
        int* selects;
        Listener(int* u, int* s) : updates(u), selects(s) {}
        void update(TSFControl*, TSFDrawContext*) override { ++*updates; }
        void select(TSFControl*, TSFDrawContext*) override { ++*selects; }
    };
    // Both listeners share the update counter but have separate select counters, so 2 updates
    // after one show prove that the submenu's item was reached too.
    int updates = 0, selectsA = 0, selectsB = 0;
    TSFPopupMenuItem root;
    TSFPopupMenuItem* a = root.addItem("A", 0, std::make_unique<Listener>(&updates, &selectsA));
    root.addItem("-");
    TSFPopupMenuItem* sub = root.addItem("More", TSFPopupMenuItem::checked);
    TSFPopupMenuItem* b = sub->addItem("B", TSFPopupMenuItem::disabled,
                                       std::make_unique<Listener>(&updates, &selectsB));
    EXPECT_NE(a->getId(), b->getId());
    FakeEditorDialogs fake;
    fake.menuAnswer = 0;
    EXPECT_EQ(root.show(fake, nullptr, {0, 0}), nullptr);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(selectsA + selectsB, 0);
    // The separator counts as an entry, which puts "More" at index 2.
    ASSERT_EQ(fake.menus.back().size(), 3u);
    EXPECT_TRUE(fake.menus.back()[2].checked);
    ASSERT_EQ(fake.menus.back()[2].children.size(), 1u);
    EXPECT_TRUE(fake.menus.back()[2].children[0].disabled);
    // The answered id alone decides: B is found inside the submenu and run although its entry is
    // marked disabled.
    fake.menuAnswer = b->getId();
    EXPECT_EQ(root.show(fake, nullptr, {0, 0}), b);
    EXPECT_EQ(selectsB, 1);
    EXPECT_EQ(selectsA, 0);
}
