/*
 * Tests copying, naming and lookup of a program, using a small one with two linked parameters.
 * Moving the copy's master shows whether links were rebuilt among the clones or still lead to the
 * original.
 */
#include "shell/TSFVstPreset.h"

#include "params/LinkedParameter.h"
#include "params/TSFStdParameter.h"

#include <gtest/gtest.h>

namespace Tessera
{
namespace
{

std::unique_ptr<TSFVstPreset> linkedProgram()
{
    auto made = std::make_unique<TSFVstPreset>();
    TSFVstPreset& program = *made;
    program.addParameter(std::make_unique<LinkedParameter>(0, 100.0f, 0.0f, 1000.0f, "Master"));
    // These explicit flags lack the host flag, so the program's host count is 1, and the 8 makes
    // this parameter global.
    program.addParameter(std::make_unique<LinkedParameter>(1, 100.0f, 0.0f, 1000.0f, "Slave",
                                                           nullptr, nullptr, nullptr, 2 | 8));
    auto* master = dynamic_cast<LinkedParameter*>(program.getParameter(0));
    master->link(dynamic_cast<LinkedParameter*>(program.getParameter(1)));
    return made;
}

} // namespace

TEST(TSFVstPreset, CopiesKeepTheLinksBetweenTheirOwnParameters)
{
    auto made = linkedProgram();
    TSFVstPreset& original = *made;
    original.setName("Linked");
    auto copy = original.copy();
    EXPECT_EQ(copy->getName(), "Linked");
    EXPECT_EQ(copy->getHostCount(), 1);
    copy->setPlain(0, 150.0);
    EXPECT_DOUBLE_EQ(copy->getPlain(1), 150.0) << "the copy's master moves the copy's slave";
    EXPECT_DOUBLE_EQ(original.getPlain(1), 100.0) << "and not the original's";
}

TEST(TSFVstPreset, NamesAreCutAndSelfCopyChangesNothing)
{
    auto made = linkedProgram();
    TSFVstPreset& program = *made;
    EXPECT_EQ(program.getName(), "untitled");
    // Exactly one character over the limit, so only the last exclamation mark is lost.
    program.setName(std::string_view("Twenty-four characters!!", 24));
    EXPECT_EQ(program.getName(), "Twenty-four characters!");
    TSFParameterBase* before = program.getParameter(0);
    program.copyFrom(program);
    // The same address proves that copying a program onto itself did not replace its parameters.
    EXPECT_EQ(program.getParameter(0), before);
    EXPECT_EQ(program.getParameter(7), nullptr);
    EXPECT_FALSE(program.setPlain(7, 1.0));
    EXPECT_EQ(program.getNumStoredParameters(false), 2);
    EXPECT_EQ(program.getNumStoredParameters(true), 1) << "the internal one is global";
}

} // namespace Tessera
