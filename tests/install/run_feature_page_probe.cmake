# Runs PROBE from the installed program folder PROGRAM_DIR and checks that the
# page it resolves is the installed EXPECTED.
get_filename_component(probe_name "${PROBE}" NAME)
set(installed_probe "${PROGRAM_DIR}/${probe_name}")
file(COPY "${PROBE}" DESTINATION "${PROGRAM_DIR}")
execute_process(COMMAND "${installed_probe}"
    RESULT_VARIABLE status OUTPUT_VARIABLE resolved OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE "${installed_probe}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${probe_name} failed: ${status}")
endif()
file(REAL_PATH "${EXPECTED}" expected)
if(NOT EXISTS "${resolved}")
    message(FATAL_ERROR "The window resolves the page to ${resolved}, which does not exist")
endif()
file(REAL_PATH "${resolved}" resolved)
if(NOT resolved STREQUAL expected)
    message(FATAL_ERROR "The window resolves the page to ${resolved}, not ${expected}")
endif()
