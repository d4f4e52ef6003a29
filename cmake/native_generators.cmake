# The form-table generator links Qt, which has no Windows build here, and
# runs at build time only: a cross build takes it from a native build of this
# project's generators (ExternalProject, built again with every build so that
# a change of the generator's sources reaches it), or from
# TRAVIX_NATIVE_FORM_TABLE, a native travix_form_table built elsewhere.
set(TRAVIX_NATIVE_FORM_TABLE "" CACHE FILEPATH
    "A native travix_form_table to use instead of building one")
set(TRAVIX_NATIVE_BUILD "${CMAKE_BINARY_DIR}/native")

add_executable(travix_form_table IMPORTED GLOBAL)
if(TRAVIX_NATIVE_FORM_TABLE)
    set_target_properties(travix_form_table PROPERTIES IMPORTED_LOCATION "${TRAVIX_NATIVE_FORM_TABLE}")
    return()
endif()

include(ExternalProject)
set(native_form_table "${TRAVIX_NATIVE_BUILD}/ui/form_table/travix_form_table")
ExternalProject_Add(travix_native_generators
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${TRAVIX_NATIVE_BUILD}"
    CMAKE_ARGS
        -DCMAKE_BUILD_TYPE=Release
        -DTRAVIX_BUILD_GUI=OFF
        -DTRAVIX_BUILD_BENCHMARKS=OFF
        -DBUILD_TESTING=OFF
    BUILD_COMMAND "${CMAKE_COMMAND}" --build "${TRAVIX_NATIVE_BUILD}" --target travix_form_table
        --parallel 2
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS "${native_form_table}"
    INSTALL_COMMAND "")
set_target_properties(travix_form_table PROPERTIES IMPORTED_LOCATION "${native_form_table}")
add_dependencies(travix_form_table travix_native_generators)
