# The hyphenation tools under tools/ are programs and libraries of their
# own that the layout tests run or load; none is part of test_layout.
get_target_property(layout_test_sources test_layout SOURCES)
list(FILTER layout_test_sources EXCLUDE REGEX "/tests/layout/tools/")
set_target_properties(test_layout PROPERTIES SOURCES "${layout_test_sources}")

# hyphdump: the break positions the hyphenation service gives for words.
add_executable(hyphdump "${CMAKE_CURRENT_LIST_DIR}/tools/hyphdump.cpp")
target_link_libraries(hyphdump PRIVATE qrx_app)

# Test plug-ins, named as the program loads plug-ins: one that records its
# calls, one without the Hyphenate entry.
set(test_plugin_dir "${CMAKE_CURRENT_BINARY_DIR}/hyphenation-plugins")
foreach(plugin RecordingHyphenator NoEntryLibrary)
    add_library(${plugin} MODULE "${CMAKE_CURRENT_LIST_DIR}/tools/${plugin}.c")
    target_include_directories(${plugin} PRIVATE "${PROJECT_SOURCE_DIR}")
    set_target_properties(${plugin} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${test_plugin_dir}"
        C_VISIBILITY_PRESET hidden)
endforeach()

# The outside oracle: libhyphen's own hyphenation of the same words.
find_path(HYPHEN_INCLUDE_DIR hyphen.h)
find_library(HYPHEN_LIBRARY hyphen)
set(hnjdump_path "")
if(HYPHEN_INCLUDE_DIR AND HYPHEN_LIBRARY)
    add_executable(hnjdump "${CMAKE_CURRENT_LIST_DIR}/tools/hnjdump.c")
    target_include_directories(hnjdump PRIVATE "${HYPHEN_INCLUDE_DIR}")
    target_link_libraries(hnjdump PRIVATE "${HYPHEN_LIBRARY}")
    add_dependencies(test_layout hnjdump)
    set(hnjdump_path "$<TARGET_FILE:hnjdump>")
endif()

add_dependencies(test_layout hyphdump RecordingHyphenator NoEntryLibrary lectiora)
target_link_libraries(test_layout PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(test_layout PRIVATE
    HYPHDUMP_PATH="$<TARGET_FILE:hyphdump>"
    HNJDUMP_PATH="${hnjdump_path}"
    RECORDING_HYPHENATOR_PATH="$<TARGET_FILE:RecordingHyphenator>"
    NO_ENTRY_LIBRARY_PATH="$<TARGET_FILE:NoEntryLibrary>"
    LECTIORA_PROGRAM_PATH="$<TARGET_FILE:lectiora>")
