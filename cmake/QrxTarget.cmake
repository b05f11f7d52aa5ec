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

# Precompiled headers: the standard and Qt headers that nearly every unit
# reads. Parsing them was most of a unit's compile time. WIDGETS adds the Qt
# Widgets headers (application layer only); TESTS adds GoogleTest.
set(QRX_PCH_HEADERS <cstdint> <algorithm> <vector> <memory> <functional> <optional> <string> <map>
    <QString> <QByteArray> <QStringList> <QList> <QFile> <QDir> <QFileInfo>)
function(qrx_precompile_headers target)
    cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
    set(headers ${QRX_PCH_HEADERS})
    if(ARG_WIDGETS)
        list(APPEND headers <QApplication> <QWidget> <QPainter> <QMdiArea> <QMdiSubWindow>)
    endif()
    if(ARG_TESTS)
        list(APPEND headers <gtest/gtest.h>)
    endif()
    set(cxx_headers "")
    foreach(header IN LISTS headers)
        list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${cxx_headers})
endfunction()
