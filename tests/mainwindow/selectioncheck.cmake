# A suite that CTest runs as several entries (shares or slices) must have every test function and
# table row run by exactly one of them: one that none runs would leave ctest green while nothing
# tests it. Qt Test's -datatags lists the whole suite; each entry's selection is listed by the
# suite itself, which with TEST_LIST_SELECTED skips what the entry would run with a mark
# (tests/mainwindow/testshare.h).
#   cmake -DSUITE=<test executable> -DENTRIES="VAR=value|VAR=value|..." -P selectioncheck.cmake
# One assignment per entry, as its ENVIRONMENT sets it.

set(mark "selected for this entry")
set(clean_env ${CMAKE_COMMAND} -E env --unset=TEST_SHARE --unset=MEASUREENDS_SLICE)

# "function(tag)" per line, or "function()" for a function without rows.
execute_process(COMMAND ${clean_env} ${SUITE} -datatags
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SUITE} -datatags failed (${status}):\n${errors}")
endif()
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(all)
foreach(line IN LISTS lines)
    if(line MATCHES "^[A-Za-z_0-9]+ ([A-Za-z_0-9]+)( (.*))?$")
        set(test "${CMAKE_MATCH_1}(${CMAKE_MATCH_3})")
        if(NOT test MATCHES "^(initTestCase|cleanupTestCase)\\(")
            list(APPEND all "${test}")
        endif()
    endif()
endforeach()
list(LENGTH all total)
if(total EQUAL 0)
    message(FATAL_ERROR "${SUITE} -datatags listed no test")
endif()

string(REPLACE "|" ";" entries "${ENTRIES}")
set(selected)
foreach(entry IN LISTS entries)
    execute_process(COMMAND ${clean_env} TEST_LIST_SELECTED=1 "${entry}" ${SUITE}
        OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${entry}: the suite's listing failed (${status}):\n${output}${errors}")
    endif()
    string(REPLACE ";" "," output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    set(own 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^SKIP +: [A-Za-z_0-9]+::([A-Za-z_0-9]+\\(.*\\)) ${mark}$")
            list(APPEND selected "${CMAKE_MATCH_1}")
            math(EXPR own "${own} + 1")
        endif()
    endforeach()
    message(STATUS "${entry}: ${own} of ${total}")
    if(own EQUAL 0)
        message(FATAL_ERROR "${entry} runs nothing")
    endif()
endforeach()

set(missing ${all})
set(unique ${selected})
list(REMOVE_DUPLICATES unique)
list(REMOVE_ITEM missing ${unique})
set(unknown ${unique})
list(REMOVE_ITEM unknown ${all})
# With one of each taken away, what is left was run by more than one entry.
set(twice ${selected})
foreach(item IN LISTS unique)
    list(FIND twice "${item}" at)
    list(REMOVE_AT twice ${at})
endforeach()

set(what_missing "run by no entry")
set(what_twice "run by more than one entry")
set(what_unknown "listed by an entry, not by -datatags")
set(failures)
foreach(kind missing twice unknown)
    if(NOT "${${kind}}" STREQUAL "")
        list(JOIN ${kind} "\n  " text)
        string(APPEND failures "${what_${kind}}:\n  ${text}\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${SUITE}:\n${failures}")
endif()
list(LENGTH unique covered)
message(STATUS "${covered} of ${total} functions and rows, each run by one entry")
