# kestrane_add_test(NAME <folder>_<area> SOURCES ... [LIBS ...] [TIMEOUT s] [SERIAL] [NO_ENTRY])
# One Qt Test executable per area, registered with CTest. SERIAL only for a suite that shares a
# fixed resource with others (say which beside it): ports are free ones, so timing alone is no
# reason. NO_ENTRY builds the executable only, for a suite run in slices (kestrane_add_test_entry).
set(KESTRANE_TEST_PREFIXES
    link borv tamrek operations sor app tools sim dialogs form mainwindow)

# kestrane_add_test_entry(NAME <entry> TARGET <executable> [TIMEOUT s] [SERIAL] [ARGS ...]
#                         [ENVIRONMENT ...])
# One CTest entry running a test executable, with the tests' environment.
function(kestrane_add_test_entry)
    cmake_parse_arguments(T "SERIAL" "NAME;TARGET;TIMEOUT" "ARGS;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_TARGET} ${T_ARGS})
    set(env
        QT_QPA_PLATFORM=offscreen
        LANG=C.UTF-8
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
        ${T_ENVIRONMENT})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
    if(T_SERIAL)
        set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

function(kestrane_add_test)
    cmake_parse_arguments(T "SERIAL;NO_ENTRY" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    string(REGEX MATCH "^[a-z]+" prefix "${T_NAME}")
    if(NOT prefix IN_LIST KESTRANE_TEST_PREFIXES OR NOT T_NAME MATCHES "^[a-z]+_")
        message(FATAL_ERROR "Test name ${T_NAME} must begin with its folder: ${KESTRANE_TEST_PREFIXES}")
    endif()

    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt5::Test)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

    if(T_NO_ENTRY)
        return()
    endif()
    set(serial)
    if(T_SERIAL)
        set(serial SERIAL)
    endif()
    kestrane_add_test_entry(NAME ${T_NAME} TARGET ${T_NAME} TIMEOUT "${T_TIMEOUT}" ${serial})
endfunction()
