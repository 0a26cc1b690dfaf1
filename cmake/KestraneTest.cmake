# kestrane_add_test(NAME <folder>_<area> SOURCES ... [LIBS ...] [TIMEOUT s] [SERIAL] [NO_ENTRY])
# One Qt Test executable per area, registered with CTest. SERIAL only for a suite that shares a
# fixed resource with others (say which beside it): ports are free ones, so timing alone is no
# reason. NO_ENTRY builds the executable only, for a suite run in slices (kestrane_add_test_entry).
set(KESTRANE_TEST_PREFIXES
    link borv tamrek operations sor app tools sim dialogs form mainwindow)

set(KESTRANE_TEST_UNSET
    LC_ALL LC_CTYPE LC_MESSAGES LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LANGUAGE
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_IM_MODULE
    QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_DEBUG_PLUGINS
    XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION
    GNOME_DESKTOP_SESSION_ID)

# kestrane_add_test_entry(NAME <entry> TARGET <executable> [TIMEOUT s] [SERIAL] [ARGS ...]
#                         [ENVIRONMENT ...])
# One CTest entry running a test executable, with the tests' environment.
function(kestrane_add_test_entry)
    cmake_parse_arguments(T "SERIAL" "NAME;TARGET;TIMEOUT" "ARGS;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_TARGET} ${T_ARGS})
    # Qt's GL integration stays off on a real X display: the program draws nothing with OpenGL
    # and Mesa's GLX driver keeps memory to the end.
    set(env
        QT_QPA_PLATFORM=offscreen
        QT_XCB_GL_INTEGRATION=none
        LANG=C.UTF-8
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
        ${T_ENVIRONMENT})
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
    # Nothing of the desktop the tests were started from: its locale, Qt theme, style, scaling,
    # input method or accessibility bridge would change what is drawn and what is loaded. A test
    # that wants one of these sets it through ENVIRONMENT_MODIFICATION after these.
    if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.22)
        set(unset)
        foreach(variable IN LISTS KESTRANE_TEST_UNSET)
            list(APPEND unset ${variable}=unset:)
        endforeach()
        set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT_MODIFICATION "${unset}")
    endif()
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
