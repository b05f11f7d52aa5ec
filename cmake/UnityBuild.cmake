# The sanitized test build compiles its units in batches (CMAKE_UNITY_BUILD):
# each batch parses the Qt and standard headers once instead of once per
# unit. The plain build stays one unit at a time, so it still catches a
# missing include. File-local names (helpers of an unnamed namespace,
# constants, using-declarations) are shared by the whole batch, so each
# carries a prefix of its own file; the units that still must compile alone
# are listed in UnityExclusions.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/UnityExclusions.cmake")

# Marks the listed units in every target under the given folder.
function(qrx_apply_unity_exclusions directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        if(NOT sources)
            continue()
        endif()
        get_target_property(base ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${base}" OUTPUT_VARIABLE absolute)
            cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE relative)
            if(relative IN_LIST QRX_UNITY_EXCLUSIONS)
                set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        qrx_apply_unity_exclusions("${subdirectory}")
    endforeach()
endfunction()
