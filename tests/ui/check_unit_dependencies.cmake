cmake_minimum_required(VERSION 3.25)

# The layers include one way, and no unit (a header with its sources) depends
# on another that depends back on it, directly or through others. Run with
# -DSOURCE_DIR=<project root>.
#
# A folder may include itself and the folders listed after it (a folder
# written with its subfolder, ui/form_table, allows that subfolder only).
set(layers
    "app:app ui controls desktop model"
    "ui:ui controls desktop model"
    "controls:controls desktop model"
    "desktop:desktop"
    "cli:cli model ui/form_table")

# The unit a source belongs to: its own header's when it has one of its name;
# else the header it includes first, alone in its block of includes, as a
# source includes the header it implements (cli/options.cpp implements
# cli/tool.h); else it is a unit of its own. A program's entry (main.cpp,
# *_main.cpp) is always a unit of its own.
function(unit_of source result)
    string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${source}")
    if(source MATCHES "\\.h$" OR EXISTS "${SOURCE_DIR}/${unit}.h" OR source MATCHES "main\\.cpp$")
        set(${result} "${unit}" PARENT_SCOPE)
        return()
    endif()
    file(READ "${SOURCE_DIR}/${source}" text)
    if(text MATCHES "^#include \"([a-z_]+/[^\"]+)\\.h\"\n\n")
        set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${result} "${unit}" PARENT_SCOPE)
    endif()
endfunction()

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
        unit_of("${source}" unit)
        list(APPEND units "${unit}")
        file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^#include \"[a-z_]+/[^\"]+\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
            set(permitted FALSE)
            foreach(folderAllowed IN LISTS allowed)
                string(FIND "${included}" "${folderAllowed}/" at)
                if(at EQUAL 0)
                    set(permitted TRUE)
                endif()
            endforeach()
            if(NOT permitted)
                string(REGEX REPLACE "/[^/]*$" "" includedFolder "${included}")
                string(APPEND failures "${source} includes ${included}: ${folder}/ uses no ${includedFolder}/\n")
            endif()
            string(REGEX REPLACE "\\.(h|cpp)$" "" includedUnit "${included}")
            if(NOT includedUnit STREQUAL unit)
                set_property(GLOBAL APPEND PROPERTY "uses:${unit}" "${includedUnit}")
            endif()
        endforeach()
    endforeach()
endforeach()

# Every unit that `unit` depends on, directly or through others.
function(reached_from unit result)
    get_property(pending GLOBAL PROPERTY "uses:${unit}")
    set(reached "")
    while(pending)
        list(POP_FRONT pending next)
        if(NOT next IN_LIST reached)
            list(APPEND reached "${next}")
            get_property(further GLOBAL PROPERTY "uses:${next}")
            list(APPEND pending ${further})
        endif()
    endwhile()
    set(${result} "${reached}" PARENT_SCOPE)
endfunction()

list(REMOVE_DUPLICATES units)
foreach(unit IN LISTS units)
    reached_from("${unit}" reached)
    set_property(GLOBAL PROPERTY "reaches:${unit}" "${reached}")
endforeach()
foreach(unit IN LISTS units)
    get_property(used GLOBAL PROPERTY "uses:${unit}")
    list(REMOVE_DUPLICATES used)
    foreach(other IN LISTS used)
        get_property(reachedBack GLOBAL PROPERTY "reaches:${other}")
        if(unit IN_LIST reachedBack)
            string(APPEND failures "${unit} uses ${other}, which depends back on it\n")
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
