# The player: starts the external player program, one sound at a time.
set(SOUNDPAD_PLAYBACK_SOURCES
    SoundPlayer.cpp)
set(SOUNDPAD_PLAYBACK_TESTS
    SoundPlayer_test.cpp)
