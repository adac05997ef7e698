# CTest entries for the GoogleTest suites of a test executable, named <prefix>.<suite>: a process
# per suite (or a few) rather than per case (a process costs far more under the sanitizers than
# most cases do). The prefix keeps suites of the same name in two executables apart (the levels').
#
#   vorrel_suite_tests(target prefix label [SERIAL suites...] [ALONE suites...])
#
# The suites named after SERIAL run alone (RUN_SERIAL); those named after ALONE keep an entry of
# their own whatever VORREL_SUITES_PER_ENTRY says, for a caller that sets properties on it by
# name (the whole-game run's extra label). After each link the executable lists its suites
# (--gtest_list_tests) into a file that CTest reads, so a new suite needs no build edit. Run as a
# script (cmake -P) this file writes that list.
#
# With VORREL_SUITES_PER_ENTRY above 1, that many suites in a row share an entry and a process,
# named <prefix>.<suite>+<suite>...: a fresh process's start and its fresh memory (page faults,
# and the sanitizers' shadow) are paid once for them, and the decodes kept in it serve them all.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.22)
    execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests WORKING_DIRECTORY ${WORKING_DIRECTORY}
                    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
    if(NOT status EQUAL 0)
        file(REMOVE ${OUTPUT})
        message(FATAL_ERROR "${EXECUTABLE} could not list its tests (${status}):\n${listing}${errors}")
    endif()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    string(REPLACE "," ";" SERIAL "${SERIAL}")
    set(suites)
    foreach(line IN LISTS lines)
        # Suite lines start in the first column ("Suite." or "Prefix/Suite/0.  # TypeParam = ...");
        # the cases below them are indented.
        if(line MATCHES "^([^ #][^ ]*)\\.")
            list(APPEND suites ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(NOT suites)
        message(FATAL_ERROR "${EXECUTABLE} lists no tests")
    endif()
    string(REPLACE "," ";" ALONE "${ALONE}")
    if(NOT SUITES_PER_ENTRY OR SUITES_PER_ENTRY LESS 1)
        set(SUITES_PER_ENTRY 1)
    endif()

    set(script "")
    # One entry for the suites given.
    function(add_entry)
        list(JOIN ARGN "+" joined)
        set(name "${PREFIX}.${joined}")
        list(TRANSFORM ARGN APPEND ".*" OUTPUT_VARIABLE filters)
        list(JOIN filters ":" filter)
        string(APPEND script "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
               "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABEL}]==] "
               "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
               # A filter that selects nothing would pass silently.
               "FAIL_REGULAR_EXPRESSION [==[\\[==========\\] 0 tests from]==]")
        if(ARGC EQUAL 1 AND ARGV0 IN_LIST SERIAL)
            string(APPEND script " RUN_SERIAL TRUE")
        endif()
        string(APPEND script ")\n")
        set(script "${script}" PARENT_SCOPE)
    endfunction()

    set(group)
    foreach(suite IN LISTS suites)
        if(suite IN_LIST SERIAL OR suite IN_LIST ALONE)
            add_entry(${suite})
            continue()
        endif()
        list(APPEND group ${suite})
        list(LENGTH group size)
        if(size EQUAL SUITES_PER_ENTRY)
            add_entry(${group})
            set(group)
        endif()
    endforeach()
    if(group)
        add_entry(${group})
    endif()
    file(WRITE ${OUTPUT} "${script}")
    return()
endif()

set(VORREL_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(vorrel_suite_tests target prefix label)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "SERIAL;ALONE")
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    list(JOIN arg_SERIAL "," serial)
    list(JOIN arg_ALONE "," alone)
    add_custom_command(
        TARGET ${target} POST_BUILD
        BYPRODUCTS ${list_file}
        COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${target}> -D OUTPUT=${list_file} -D PREFIX=${prefix}
                -D LABEL=${label} -D SERIAL=${serial} -D ALONE=${alone} -D SUITES_PER_ENTRY=${VORREL_SUITES_PER_ENTRY}
                -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -P ${VORREL_SUITE_TESTS_SCRIPT}
        COMMENT "Listing the test suites of ${target}"
        VERBATIM)
    # Until the executable is built, one entry stands for it and fails, saying so.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include_file}
         "if(EXISTS [==[${list_file}]==])\n"
         "    include([==[${list_file}]==])\n"
         "else()\n"
         "    add_test([==[${prefix}.NOT_BUILT]==] [==[${target}]==] was not built)\n"
         "    set_tests_properties([==[${prefix}.NOT_BUILT]==] PROPERTIES LABELS [==[${label}]==])\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
