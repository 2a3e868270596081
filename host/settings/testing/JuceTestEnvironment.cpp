// Every test of this executable runs with JUCE's GUI classes set up on the test thread,
// which becomes the message thread; no display is needed as long as nothing is put on
// the desktop. The user's config folder (registry store, properties) is a temporary one,
// so pages that write there at start-up leave the real one alone.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace
{

class JuceTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        config = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("sonaro-test-config", "");
        config.createDirectory();
        ::setenv("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
        // Without DISPLAY JUCE connects to ":0.0", which may be an end-to-end test's
        // private Xvfb running alongside; when that server goes, this process would go
        // with it. A name no server has keeps the tests off every display.
        if (std::getenv("DISPLAY") == nullptr)
            ::setenv("DISPLAY", ":sonaro-unit-tests-have-no-display", 1);
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        juce.reset();
        config.deleteRecursively();
    }

private:
    juce::File config;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new JuceTestEnvironment);

} // namespace
