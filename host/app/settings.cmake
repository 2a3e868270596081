# The settings file, its key table and the per-user properties of the shell.
# Paths are relative to this folder; host/app/CMakeLists.txt builds them into
# sonaro_app and sonaro_app_tests.
set(APP_SETTINGS_SOURCES
    IniKeys.cpp
    SettingsFile.cpp
    UserProperties.cpp)
set(APP_SETTINGS_TESTS
    IniKeys_test.cpp
    SettingsFile_test.cpp
    UserProperties_test.cpp)
