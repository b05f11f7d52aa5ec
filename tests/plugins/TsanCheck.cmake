# Builds the hyphenation plug-ins and the C harness with ThreadSanitizer in
# WORK_DIR and runs the harness; any race report fails the test.
# Run as: cmake -DCC=... -DCXX=... -DSOURCE_DIR=... -DWORK_DIR=... -P
file(MAKE_DIRECTORY "${WORK_DIR}")
set(flags -fsanitize=thread -g -O1 -fPIC)

file(WRITE "${WORK_DIR}/probe.c" "int main(void) { return 0; }\n")
execute_process(COMMAND "${CC}" ${flags} -o "${WORK_DIR}/probe" "${WORK_DIR}/probe.c"
    RESULT_VARIABLE probe_failed OUTPUT_QUIET ERROR_QUIET)
if(NOT probe_failed)
    execute_process(COMMAND "${WORK_DIR}/probe" RESULT_VARIABLE probe_failed OUTPUT_QUIET ERROR_QUIET)
endif()
if(probe_failed)
    message("ThreadSanitizer is not available")
    return()
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${out}${err}")
    if(failed)
        message(FATAL_ERROR "failed: ${ARGN}")
    endif()
endfunction()

set(libraries "")
foreach(plugin GeezHyphenator TranslitHyphenator)
    run("${CXX}" -std=c++20 ${flags} -shared -fvisibility=hidden -I "${SOURCE_DIR}"
        -Wl,--version-script=${SOURCE_DIR}/plugins/Hyphenate.map
        -o "${WORK_DIR}/${plugin}.so" "${SOURCE_DIR}/plugins/${plugin}/${plugin}.cpp")
    list(APPEND libraries "${WORK_DIR}/${plugin}.so")
endforeach()
run("${CC}" ${flags} -I "${SOURCE_DIR}" -o "${WORK_DIR}/harness"
    "${SOURCE_DIR}/tests/plugins/HyphenateHarness.c" -ldl -pthread)
set(ENV{TSAN_OPTIONS} "halt_on_error=1:exitcode=66")
run("${WORK_DIR}/harness" ${libraries})
