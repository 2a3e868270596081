# The category list of the local-sounds tab and the sound pad's dialogs: add
# category, rename, import target, key capture; their boxes go through
# SoundPadPrompts so that the tests answer them.
set(SOUNDPAD_DIALOG_SOURCES
    CategoryList.cpp
    GetHotKeyPanel.cpp
    HotKeyDialog.cpp
    InputPanel.cpp
    JuceSoundPadPrompts.cpp
    MyListModel.cpp
    SaveToCategoryDialog.cpp
    SaveToCategoryPanel.cpp
    SingleInputDialog.cpp
    add_directory.cpp
    add_directory_window.cpp)
set(SOUNDPAD_DIALOG_TESTS
    CategoryList_test.cpp
    HotKeyDialog_test.cpp
    InputPanel_test.cpp
    SaveToCategoryPanel_test.cpp
    add_directory_test.cpp)
