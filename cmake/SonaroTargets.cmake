# Build conventions shared by every subsystem folder: one static library per
# folder, one GoogleTest executable per folder, libFuzzer targets on request.

if(SONARO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "SONARO_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    set(SONARO_SANITIZE ON)
    # Optimised a little, as libFuzzer and the sanitizers advise: unoptimised code runs the
    # effect's fuzz targets several times slower, and a fuzz run's worth is its inputs.
    add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()

if(SONARO_SANITIZE AND SONARO_TSAN)
    message(FATAL_ERROR "SONARO_TSAN and SONARO_SANITIZE (or SONARO_FUZZ) need separate build folders")
endif()

if(SONARO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer: only the test executables marked TSAN are built (target
# sonaro_tsan) and run (label "tsan"); they cover the code that threads share.
if(SONARO_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g -O1)
    add_link_options(-fsanitize=thread)
    add_custom_target(sonaro_tsan)
endif()

set(SONARO_WARNINGS -Wall -Wextra)

# sonaro_checks: what the tests that are not end-to-end run (the test executables,
# the fuzz targets and the programs and files other tests of label unit use). A
# build folder for the sanitizers builds this target only, not the demo.
add_custom_target(sonaro_checks)
function(sonaro_check_needs)
    add_dependencies(sonaro_checks ${ARGN})
endfunction()

# The linker: mold, when installed, links a JUCE test executable with its debug
# information in a fraction of the time GNU ld takes. ELF targets only.
option(SONARO_MOLD "Link with mold when it is installed" ON)
if(SONARO_MOLD AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_program(SONARO_MOLD_PROGRAM mold)
    if(SONARO_MOLD_PROGRAM)
        add_link_options(-fuse-ld=mold)
    endif()
endif()

# Unity builds: each library and test executable of ours compiles its sources in
# batches, so what they share (JUCE's module headers, GoogleTest's, the inline code
# both instantiate) is read and compiled once a batch instead of once a file. Names
# in a file's anonymous namespace must then be unique within its target; a file that
# cannot share a batch says so with SKIP_UNITY_BUILD_INCLUSION.
option(SONARO_UNITY_BUILD "Compile each library and test executable of ours in batches" ON)
set(SONARO_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per batch of a unity build")

# Cross builds (the plug-in for Windows) compile file by file: <windows.h> defines
# macros with common names.
function(sonaro_unity target)
    if(SONARO_UNITY_BUILD AND NOT CMAKE_CROSSCOMPILING)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                              UNITY_BUILD_BATCH_SIZE ${SONARO_UNITY_BATCH_SIZE})
        # A test fixture in a file's anonymous namespace is, inside a batch, a base of
        # the test classes GoogleTest declares outside it: harmless, and not worth a
        # warning per test.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

# The suffix of the platform backends a build compiles (Foo_linux.cpp, Foo_windows.cpp).
if(WIN32)
    set(SONARO_OS windows)
else()
    set(SONARO_OS linux)
endif()

# sonaro_library(<name> SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# A static library whose headers are included as "<folder>/<Header>.h" from
# the deliverable's root (plugin/ or host/).
function(sonaro_library name)
    cmake_parse_arguments(ARG "" "INCLUDE_ROOT" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    if(NOT ARG_INCLUDE_ROOT)
        get_filename_component(ARG_INCLUDE_ROOT "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
    endif()
    target_include_directories(${name} PUBLIC "${ARG_INCLUDE_ROOT}")
    target_compile_options(${name} PRIVATE ${SONARO_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
    sonaro_unity(${name})
endfunction()

# sonaro_tests(<name> [TSAN] SOURCES ... DEPS ... [LABEL <label>])
# One GoogleTest executable, each test registered with CTest under one label
# ("unit" unless given). TSAN marks tests of code that threads share: in a
# SONARO_TSAN build only those are built, labelled "tsan".
function(sonaro_tests name)
    if(NOT SONARO_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "TSAN" "LABEL" "SOURCES;DEPS" ${ARGN})
    if(SONARO_TSAN AND NOT ARG_TSAN)
        # Defined for the folder's own settings of it, never built or run.
        add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${SONARO_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    sonaro_unity(${name})
    # One label: the discovered tests' properties take no list values.
    sonaro_check_needs(${name})
    set(label unit)
    if(ARG_LABEL)
        set(label ${ARG_LABEL})
    endif()
    if(SONARO_TSAN)
        set(label tsan)
        add_dependencies(sonaro_tsan ${name})
    endif()
    # Under an emulator (Windows programs under Wine) each start costs a good part of a
    # second: the program is one CTest test, which runs all of its tests in one start.
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600)
        return()
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()

# sonaro_fuzzer(<name> SOURCE <file> DEPS ... [SEEDS <folder>] [OPTIONS ...])
# A libFuzzer target, run by CTest for SONARO_FUZZ_SECONDS on a corpus kept
# in the build folder (label "fuzz"). Its seed corpus, when it has one, is the
# folder fuzz-seeds/<name> beside the target's CMakeLists.txt (or SEEDS):
# libFuzzer reads it after the writable corpus and writes only into the first.
# OPTIONS are further libFuzzer options of the target's runs.
function(sonaro_fuzzer name)
    if(NOT SONARO_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SOURCE;SEEDS;OPEN_FINDING" "DEPS;OPTIONS" ${ARGN})
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    sonaro_check_needs(${name})
    set(corpus "${CMAKE_BINARY_DIR}/fuzz-corpus/${name}")
    file(MAKE_DIRECTORY "${corpus}")
    if(NOT ARG_SEEDS)
        set(ARG_SEEDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz-seeds/${name}")
    endif()
    set(seeds "")
    if(IS_DIRECTORY "${ARG_SEEDS}")
        set(seeds "${ARG_SEEDS}")
    endif()
    # Inputs that once made the target fail are replayed first on every run.
    set(findings "${CMAKE_CURRENT_SOURCE_DIR}/fuzz-findings/${name}")
    if(IS_DIRECTORY "${findings}")
        list(APPEND seeds "${findings}")
    endif()
    add_test(NAME fuzz.${name}
             COMMAND ${name} -max_total_time=${SONARO_FUZZ_SECONDS} -timeout=10
                     -rss_limit_mb=2048 -print_final_stats=1 ${ARG_OPTIONS} "${corpus}" ${seeds})
    math(EXPR limit "${SONARO_FUZZ_SECONDS} * 2 + 120")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
    # A target with a finding not fixed yet is built but listed as disabled, with the
    # finding named, until the fix lands.
    if(ARG_OPEN_FINDING)
        set_tests_properties(fuzz.${name} PROPERTIES DISABLED TRUE)
        message(STATUS "fuzz.${name} is disabled: ${ARG_OPEN_FINDING}")
    endif()
endfunction()

# The sound servers the audio end-to-end scenarios run on; scripts/e2e/workspace.sh
# starts the one E2E_SOUND_SERVER names: the minimal private PulseAudio, PulseAudio with
# its stock policy modules, and PipeWire with WirePlumber and pipewire-pulse.
set(SONARO_E2E_SOUND_SERVERS minimal stock pipewire)

# sonaro_audio_e2e_test(<name> TIMEOUT <s> [SERVERS <server>...] COMMAND <arg>...)
# Adds the scenario once per sound server (default: all of them): the test is <name> on
# the minimal server and <name>.<server> on the others. "@server@" in an argument
# becomes the server's name.
function(sonaro_audio_e2e_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TIMEOUT" "SERVERS;COMMAND")
    if(NOT ARG_SERVERS)
        set(ARG_SERVERS ${SONARO_E2E_SOUND_SERVERS})
    endif()
    foreach(server IN LISTS ARG_SERVERS)
        set(test ${name})
        if(NOT server STREQUAL "minimal")
            string(APPEND test ".${server}")
        endif()
        string(REPLACE "@server@" "${server}" command "${ARG_COMMAND}")
        add_test(NAME ${test} COMMAND ${command})
        set_tests_properties(${test} PROPERTIES LABELS e2e TIMEOUT ${ARG_TIMEOUT}
                             ENVIRONMENT E2E_SOUND_SERVER=${server})
    endforeach()
endfunction()
