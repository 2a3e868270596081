/*
 * Checks the options by value and through the default file JUCE derives from them, without writing
 * that file.
 */
#include "settings/UserProperties.h"

#include <gtest/gtest.h>

TEST(UserProperties, StoredPerUserUnderTheProgramsPropertiesName)
{
    const auto options = sonaro::UserProperties::options();
    EXPECT_EQ(options.applicationName, "sonaro 001");
    EXPECT_EQ(options.filenameSuffix, "settings");
    EXPECT_FALSE(options.commonToAllUsers);
    const auto file = options.getDefaultFile();
    EXPECT_EQ(file.getFileName(), "sonaro 001.settings");
    // isAChildOf() accepts a file at any depth below the home folder.
    EXPECT_TRUE(file.isAChildOf(juce::File::getSpecialLocation(juce::File::userHomeDirectory)));
}
