# Release builds (and so the Debian package) carry the hardening Debian builds its packages with:
# the flags dpkg-buildflags gives with every hardening feature on (fortify, stack protector,
# relro, immediate binding). Optimisation and debug information stay the build type's. Debug
# builds, the sanitizer build among them, keep their own flags: fortify needs optimisation.
if(KESTRANE_SANITIZE OR KESTRANE_FUZZ OR NOT CMAKE_BUILD_TYPE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
endif()

find_program(KESTRANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KESTRANE_DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found (Debian: dpkg-dev): the release build is not hardened")
    return()
endif()

function(kestrane_dpkg_buildflags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KESTRANE_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9sz]?)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

kestrane_dpkg_buildflags(CPPFLAGS cppflags)
kestrane_dpkg_buildflags(CXXFLAGS cxxflags)
kestrane_dpkg_buildflags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
string(JOIN " " shown ${cppflags} ${cxxflags} ${ldflags})
message(STATUS "Hardened release: ${shown}")
