# Fails when the simulator's library links anything of the program's link, protocol or
# operation layers: the simulator must not share their builders or parsers.
file(READ "${LINKS_FILE}" links)
string(REPLACE "\n" ";" links "${links}")
foreach(library IN LISTS links)
    if(library MATCHES "kestrane_(link|borv|tamrek|protocols|operations)|/(link|protocols|operations)/")
        message(FATAL_ERROR "kestrane_sim links ${library}")
    endif()
endforeach()
message(STATUS "kestrane_sim links: ${links}")
