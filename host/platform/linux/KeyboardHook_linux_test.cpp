#include "platform/KeyboardHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
using sonaro::KeyboardHook;

/** Points DISPLAY at a display that does not exist, for one test. */
class NoDisplay
{
public:
    NoDisplay()
    {
        if (const char* old = std::getenv("DISPLAY"))
            saved = old;
        ::setenv("DISPLAY", ":65000", 1);
    }
    ~NoDisplay()
    {
        if (saved.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", saved.c_str(), 1);
    }

private:
    std::string saved;
};

TEST(KeyboardHook, WithoutDisplayInstallFailsAndRunReturnsAtOnce)
{
    NoDisplay noDisplay;
    auto hook = KeyboardHook::create();
    ASSERT_NE(hook, nullptr);
    EXPECT_FALSE(hook->install());
    int calls = 0;
    hook->run([&](int) { ++calls; }); // would block for ever if it waited for keys
    EXPECT_EQ(calls, 0);
    hook->quit();
}

} // namespace
