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

# ctp_add_test(name SOURCES ... LIBS ... [GUI] [SHARDS n] [COST seconds])
# One CTest entry per binary: a Wine process start costs far more than a test case. SHARDS splits a long binary into
# GoogleTest's own shards, one CTest entry each (name_1of3 and so on), that run side by side. GUI marks a binary that
# shows windows or takes keyboard focus: it runs as ctp_add_gui_test does, in one shard per 60 test cases in its sources
# unless SHARDS says how many. A new test case in such a binary needs nothing here. COST is about how long one entry
# (the longest shard) takes alone, as ctp_add_gui_test takes it.
function(ctp_add_test name)
    cmake_parse_arguments(ARG "GUI" "SHARDS;COST" "SOURCES;LIBS" ${ARGN})
    ctp_use_googletest()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} gmock gtest_main)
    set(shards ${ARG_SHARDS})
    if(NOT shards AND ARG_GUI)
        set(cases 0)
        foreach(source ${ARG_SOURCES})
            get_filename_component(path ${source} ABSOLUTE)
            file(STRINGS ${path} found REGEX "^TEST(_F|_P)?\\(")
            list(LENGTH found count)
            math(EXPR cases "${cases} + ${count}")
        endforeach()
        math(EXPR shards "(${cases} + 59) / 60")
    endif()
    if(NOT shards OR shards LESS_EQUAL 1)
        ctp_add_binary_test(${name} ${name} "${ARG_GUI}" "${ARG_COST}")
        return()
    endif()
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(shard ${name}_${number}of${shards})
        ctp_add_binary_test(${shard} ${name} "${ARG_GUI}" "${ARG_COST}")
        set_property(TEST ${shard} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
    endforeach()
endfunction()

# One CTest entry running the GoogleTest binary of the target, on a display of its own when gui is true.
function(ctp_add_binary_test name target gui cost)
    if(gui)
        ctp_add_gui_test(${name} COST ${cost}
            COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> --gtest_color=no)
    else()
        add_test(NAME ${name} COMMAND ${target} --gtest_color=no)
        ctp_set_test_environment(${name})
        ctp_set_test_cost(${name} "${cost}")
    endif()
endfunction()

# ctp_add_gui_test(name COMMAND command... [TIMEOUT seconds] [COST seconds])
# A test that shows windows, types with xdotool or takes screenshots. It runs under scripts/own-display, which gives it
# an Xvfb display, a Wine prefix and a wineserver of its own while it runs (under scripts/test, those of a pool that
# the run's GUI tests take one at a time), and a program folder of its own (the build's bin
# folder with its settings, logs and flow files copied; any argument naming that folder names the copy): keyboard
# focus, the foreground window, named mutexes, window titles and written settings are then its alone, so GUI tests
# run side by side, as many at once as CTest's -j allows, with no RESOURCE_LOCK. CTP_TEST_ARTIFACTS, CTP_SOURCE_DIR
# and CTP_BUILD_DIR are set; a Windows program is started through ${CMAKE_CROSSCOMPILING_EMULATOR}, a script
# through bash. Exit status 77 reports the test as skipped. COST is about how many seconds the test takes alone.
function(ctp_add_gui_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT;COST" "COMMAND" ${ARGN})
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/own-display ${ARG_COMMAND})
    ctp_set_test_environment(${name})
    set_tests_properties(${name} PROPERTIES LABELS gui SKIP_RETURN_CODE 77)
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    ctp_set_test_cost(${name} "${ARG_COST}")
endfunction()

# The long tests start first under -j, so that none of them is left running alone at the end. CTest takes a COST
# over the times it keeps of earlier runs: a fresh checkout has none, and a run without -j does not read them and
# averages its one time with nothing for every earlier run (a 39 s test was then kept as 2 s).
function(ctp_set_test_cost name cost)
    if(cost)
        set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
endfunction()

function(ctp_set_test_environment name)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT
            "CTP_TEST_ARTIFACTS=${CMAKE_BINARY_DIR}/artifacts;CTP_SOURCE_DIR=${CMAKE_SOURCE_DIR};CTP_BUILD_DIR=${CMAKE_BINARY_DIR}"
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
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
