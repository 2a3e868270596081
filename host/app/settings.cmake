# The shell's shared layer: the message every component posts, the settings
# file with its key table and the per-user properties. Built as sonaro_settings,
# which the pages' subsystem libraries link, below sonaro_app.
set(APP_SETTINGS_SOURCES
    IniKeys.cpp
    MyMessage.cpp
    SettingsFile.cpp
    UserProperties.cpp)
set(APP_SETTINGS_TESTS
    IniKeys_test.cpp
    SettingsFile_test.cpp
    UserProperties_test.cpp)
