// Program entry: one copy per user, a readable service configuration, then JUCE.

#include "app/QuitSignals.h"
#include "app/SonaroApplication.h"
#include "cloud/LoadServiceConfiguration.h"
#include "platform/SingleInstance.h"

namespace
{

juce::JUCEApplicationBase* createSonaroApplication()
{
    return new SonaroApplication();
}

} // namespace

int main(int argc, char* argv[])
{
    // Held until the process ends; a second copy leaves at once and tells nobody.
    sonaro::SingleInstance singleInstance;
    if (!singleInstance.acquire())
        return 0;

    // A quit signal from here on is kept and honoured once the program runs.
    sonaro::QuitSignals::install();

    // Without its service configuration the program ends silently, before any window.
    if (!loadServiceConfiguration())
        return 0;

    juce::JUCEApplicationBase::createInstance = &createSonaroApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
