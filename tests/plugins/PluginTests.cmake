# The plug-in tests load the libraries with dlopen, as the program does:
# they link nothing of the plug-ins, only need them built.
find_package(Threads REQUIRED)
add_dependencies(test_plugins GeezHyphenator TranslitHyphenator)
target_link_libraries(test_plugins PRIVATE ${CMAKE_DL_LIBS})
target_compile_definitions(test_plugins PRIVATE
    GEEZ_HYPHENATOR_PATH="$<TARGET_FILE:GeezHyphenator>"
    TRANSLIT_HYPHENATOR_PATH="$<TARGET_FILE:TranslitHyphenator>")

# A plain C caller: binds Hyphenate by name and calls it from 8 threads.
add_executable(hyphenate_harness "${CMAKE_CURRENT_LIST_DIR}/HyphenateHarness.c")
target_include_directories(hyphenate_harness PRIVATE "${PROJECT_SOURCE_DIR}")
target_link_libraries(hyphenate_harness PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
add_test(NAME HyphenatePlugins.CallersInEightThreads
    COMMAND hyphenate_harness $<TARGET_FILE:GeezHyphenator> $<TARGET_FILE:TranslitHyphenator>)

# The same harness and plug-ins built apart with ThreadSanitizer, which
# cannot share a build with AddressSanitizer.
add_test(NAME HyphenatePlugins.ThreadSanitizerClean
    COMMAND ${CMAKE_COMMAND}
        -DCC=${CMAKE_C_COMPILER} -DCXX=${CMAKE_CXX_COMPILER}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/plugins-tsan
        -P "${CMAKE_CURRENT_LIST_DIR}/TsanCheck.cmake")
set_tests_properties(HyphenatePlugins.ThreadSanitizerClean PROPERTIES
    SKIP_REGULAR_EXPRESSION "ThreadSanitizer is not available")
