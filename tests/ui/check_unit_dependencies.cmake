cmake_minimum_required(VERSION 3.25)

# The window's layers include one way, and no two of their units (a header
# with its source) include each other. Run with -DSOURCE_DIR=<project root>.
#
# A folder may include itself and the folders listed after it.
set(layers
    "app:app ui controls desktop model"
    "ui:ui controls desktop model"
    "controls:controls desktop"
    "desktop:desktop")

set(failures "")
set(units "")
foreach(layer IN LISTS layers)
    string(REPLACE ":" ";" parts "${layer}")
    list(GET parts 0 folder)
    list(GET parts 1 allowed)
    string(REPLACE " " ";" allowed "${allowed}")
    file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
        "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${source}")
        list(APPEND units "${unit}")
        file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^#include \"[a-z_]+/[^\"]+\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
            string(REGEX REPLACE "/.*" "" includedFolder "${included}")
            if(NOT includedFolder IN_LIST allowed)
                string(APPEND failures "${source} includes ${included}: ${folder}/ uses no ${includedFolder}/\n")
            endif()
            string(REGEX REPLACE "\\.(h|cpp)$" "" includedUnit "${included}")
            if(NOT includedUnit STREQUAL unit)
                set_property(GLOBAL APPEND PROPERTY "uses:${unit}" "${includedUnit}")
            endif()
        endforeach()
    endforeach()
endforeach()

list(REMOVE_DUPLICATES units)
foreach(unit IN LISTS units)
    get_property(used GLOBAL PROPERTY "uses:${unit}")
    foreach(other IN LISTS used)
        get_property(usedBack GLOBAL PROPERTY "uses:${other}")
        if(unit STRLESS other AND unit IN_LIST usedBack)
            string(APPEND failures "${unit} and ${other} include each other\n")
        endif()
    endforeach()
endforeach()

list(LENGTH units count)
if(count LESS 20)
    string(APPEND failures "found only ${count} units under ${SOURCE_DIR}\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${count} units include one way")
