# Fails when a folder includes a header of a higher layer, or when the
# plug-ins include anything of ours. Run as: cmake -DSOURCE_DIR=... -P
# Within the document library the containers sit on the part texts and the
# format on both; the document object on all three. Within the application
# the editor and the dialogs sit on the layout, and the program's start and
# main window on all of them.
set(levels platform/draw 40 platform 0 resources 0 core 10
    document/text 20 document/container 23 document/format 26 document 30
    layout 40 print 40 witnesses 40 convert 40 reference 40
    editor 41 dialogs 41 app 42)

function(level_of path out)
    set(found -1)
    set(list ${levels})
    while(list)
        list(POP_FRONT list folder level)
        string(LENGTH "${folder}/" prefix_length)
        string(SUBSTRING "${path}" 0 ${prefix_length} head)
        if(head STREQUAL "${folder}/" AND found EQUAL -1)
            set(found ${level})
        endif()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

set(failures "")
foreach(root platform resources core document layout editor app print dialogs witnesses convert reference plugins)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${root}/*.h" "${SOURCE_DIR}/${root}/*.cpp" "${SOURCE_DIR}/${root}/*.c")
    foreach(file IN LISTS files)
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
        level_of("${relative}" own_level)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
            level_of("${target}" target_level)
            if(root STREQUAL "plugins" AND NOT target_level EQUAL -1)
                list(APPEND failures "${relative} includes ${target} (plug-ins link nothing of ours)")
            elseif(target_level GREATER own_level)
                list(APPEND failures "${relative} includes ${target}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " report)
    message(FATAL_ERROR "Upward includes:\n  ${report}")
endif()
message(STATUS "Layering holds")
