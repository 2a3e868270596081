# Decrypts the demo elf_cache.data and compares it with the XML it was made from.
execute_process(COMMAND "${ELFCRYPT}" decrypt "${DATA}" -
                OUTPUT_VARIABLE plain RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "elfcrypt decrypt failed (${rc})")
endif()
file(READ "${XML}" xml)
if(NOT plain STREQUAL xml)
    message(FATAL_ERROR "decrypted demo configuration differs from ${XML}")
endif()
execute_process(COMMAND "${ELFCRYPT}" check "${DATA}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "elfcrypt check refused the demo configuration")
endif()
