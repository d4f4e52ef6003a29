# Runs travix-datagram once and checks its exit status, standard output and
# standard error against regular expressions.
#   cmake -DTOOL=<exe> -DARGS=<list> [-DINPUT=<file>] -DSTATUS=<n> -DOUT=<regex> -DERR=<regex> -P run_tool.cmake
if(INPUT)
    set(input_option INPUT_FILE "${INPUT}")
endif()
execute_process(
    COMMAND "${TOOL}" ${ARGS}
    ${input_option}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)

set(failures "")
if(NOT status STREQUAL STATUS)
    string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()
if(NOT out MATCHES "${OUT}")
    string(APPEND failures "standard output does not match ${OUT}\n")
endif()
if(NOT err MATCHES "${ERR}")
    string(APPEND failures "standard error does not match ${ERR}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}--- standard output:\n${out}--- standard error:\n${err}")
endif()
