/*
 * Builds the storage options in one place, so that the properties object set up at start-up and a
 * caller of options() agree on the same file.
 */
#include "settings/UserProperties.h"

namespace sonaro
{

juce::PropertiesFile::Options UserProperties::options()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "sonaro 001";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Preferences"; // ignored outside macOS
    return options;
}

void UserProperties::setUp(juce::ApplicationProperties& properties)
{
    properties.setStorageParameters(options());
}

} // namespace sonaro
