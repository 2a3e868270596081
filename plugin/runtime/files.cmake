# Files, strings and attachments of the runtime library.
set(RUNTIME_FILES_SOURCES
    CommonString.cpp
    CommonStringParser.cpp)
set(RUNTIME_FILES_TESTS
    CommonString_test.cpp
    CommonStringParser_test.cpp)
