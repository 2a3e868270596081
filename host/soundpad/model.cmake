# The sound pad's model: the sound library on disk, the hotkey bindings, the
# hotkey file and the hotkey texts. No display needed.
set(SOUNDPAD_MODEL_SOURCES
    HotkeyFile.cpp
    HotkeyTable.cpp
    HotkeyText.cpp
    SoundLibrary.cpp
    SoundPath.cpp)
set(SOUNDPAD_MODEL_TESTS
    HotkeyFile_test.cpp
    HotkeyTable_test.cpp
    HotkeyText_test.cpp
    SoundLibrary_test.cpp
    SoundPath_test.cpp)
