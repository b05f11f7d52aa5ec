# Every source file under the given folders joins the target, so new files
# need no edit here; includes are written from the project root.
function(qrx_glob_sources target)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
        target_sources(${target} PRIVATE ${found})
    endforeach()
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()
