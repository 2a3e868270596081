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
    # One label: the discovered tests' properties take no list values.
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
