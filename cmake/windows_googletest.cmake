# GoogleTest for the target, built from Debian's sources (/usr/src/googletest)
# with this build's toolchain once per build tree, at configure time, and
# installed into a folder that joins the find root, so that find_package(GTest)
# finds it as it finds the build machine's.
set(googletest_prefix "${CMAKE_BINARY_DIR}/googletest")
if(NOT EXISTS "${googletest_prefix}/lib/cmake/GTest/GTestConfig.cmake")
    if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
        message(FATAL_ERROR "/usr/src/googletest is missing: install the Debian package googletest")
    endif()
    message(STATUS "Building GoogleTest for ${CMAKE_SYSTEM_NAME} from /usr/src/googletest")
    set(googletest_build "${CMAKE_BINARY_DIR}/googletest-build")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S /usr/src/googletest -B "${googletest_build}" -G "${CMAKE_GENERATOR}"
            "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
            "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
            "-DCMAKE_INSTALL_PREFIX=${googletest_prefix}"
            -DBUILD_GMOCK=OFF
            -Dgtest_disable_pthreads=ON
        OUTPUT_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --build "${googletest_build}" --target install --parallel 3
        OUTPUT_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${googletest_prefix}")
