# File system services of the runtime library's files and folders.
set(PLATFORM_FILES_SOURCES
    NativeFileSystem_linux.cpp
    NativeFolderSearch_linux.cpp
    TemporaryFolder_linux.cpp)
set(PLATFORM_FILES_TESTS
    NativeFileSystem_test.cpp
    NativeFolderSearch_test.cpp)
