# GoogleTest from Debian's source package, built with the cross compiler.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)

function(ctp_use_googletest)
    if(NOT TARGET gtest)
        add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        foreach(t gtest gtest_main gmock gmock_main)
            if(TARGET ${t})
                target_compile_options(${t} PRIVATE -w)
            endif()
        endforeach()
    endif()
endfunction()

# ctp_add_test(name SOURCES ... LIBS ... [GUI])
# One CTest entry per binary: a Wine process start costs far more than a test case.
function(ctp_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    ctp_use_googletest()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gmock gtest_main)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "CTP_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts;CTP_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    if(ARG_GUI)
        # Keyboard focus belongs to the whole X display: two GUI binaries at once steal it from each other.
        set_tests_properties(${name} PROPERTIES LABELS gui RESOURCE_LOCK x_display)
    endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so a new module needs no edit here.
function(ctp_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# A GUI program whose entry point is wWinMain.
function(ctp_add_windows_program name)
    add_executable(${name} WIN32 ${ARGN})
    target_link_options(${name} PRIVATE -municode)
endfunction()
