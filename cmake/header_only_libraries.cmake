# The header-only libraries from the build machine's Debian packages, for a
# cross build. Their Debian configs name /usr/include as the include folder,
# which would put glibc's headers before the target's; here each library's
# folder is reached through a folder of symbolic links alone, and that folder
# joins the find root, so find_package finds the configs written beside it.
set(TRAVIX_HEADER_ONLY "${CMAKE_BINARY_DIR}/header-only")
foreach(library rapidjson nlohmann)
    if(NOT IS_DIRECTORY "/usr/include/${library}")
        message(FATAL_ERROR "/usr/include/${library} is missing: install the Debian packages "
            "of scripts/debian-packages.txt (rapidjson-dev, nlohmann-json3-dev)")
    endif()
    file(MAKE_DIRECTORY "${TRAVIX_HEADER_ONLY}/include")
    file(CREATE_LINK "/usr/include/${library}" "${TRAVIX_HEADER_ONLY}/include/${library}" SYMBOLIC)
endforeach()

# RapidJSON's config holds nothing but its include folder; its version file
# is Debian's.
file(WRITE "${TRAVIX_HEADER_ONLY}/lib/cmake/RapidJSON/RapidJSONConfig.cmake"
    "set(RAPIDJSON_INCLUDE_DIRS \"${TRAVIX_HEADER_ONLY}/include\")\n")
file(COPY /usr/share/cmake/RapidJSON/RapidJSONConfigVersion.cmake
    DESTINATION "${TRAVIX_HEADER_ONLY}/lib/cmake/RapidJSON")

# nlohmann_json's config finds its include folder from where it lies.
file(COPY /usr/share/cmake/nlohmann_json/ DESTINATION "${TRAVIX_HEADER_ONLY}/share/cmake/nlohmann_json")

list(APPEND CMAKE_FIND_ROOT_PATH "${TRAVIX_HEADER_ONLY}")
