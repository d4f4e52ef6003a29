# Runs travix-datagram once and compares its standard output byte for byte
# with the expected file, and its exit status with STATUS; standard error,
# whose messages may be reworded, is not compared.
#   cmake -DTOOL=<exe> -DARGS=<list> [-DINPUT=<file>] -DSTATUS=<n>
#         -DEXPECTED=<file> -DACTUAL=<file> -P golden_output.cmake
# With TRAVIX_UPDATE_GOLDEN set in the environment the run's output becomes
# the expected file, for a change of output made on purpose.
if(INPUT)
    set(input_option INPUT_FILE "${INPUT}")
endif()
execute_process(
    COMMAND "${TOOL}" ${ARGS}
    ${input_option}
    RESULT_VARIABLE status
    OUTPUT_FILE "${ACTUAL}"
    ERROR_VARIABLE err)

if(DEFINED ENV{TRAVIX_UPDATE_GOLDEN})
    file(COPY_FILE "${ACTUAL}" "${EXPECTED}")
endif()
set(failures "")
if(NOT status STREQUAL STATUS)
    string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${EXPECTED}" "${ACTUAL}"
    RESULT_VARIABLE different)
if(different)
    # The difference as diff prints it, unwrapped.
    execute_process(COMMAND diff -u "${EXPECTED}" "${ACTUAL}")
    string(APPEND failures "standard output differs from ${EXPECTED}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}--- standard error:\n${err}")
endif()
