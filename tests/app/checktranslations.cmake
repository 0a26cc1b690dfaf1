# Runs lupdate over copies of the .ts files and fails on any text left without a translation.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(copies)
foreach(ts IN LISTS TS_FILES)
    get_filename_component(name "${ts}" NAME)
    configure_file("${ts}" "${WORK_DIR}/${name}" COPYONLY)
    list(APPEND copies "${WORK_DIR}/${name}")
endforeach()

execute_process(
    COMMAND "${LUPDATE}" -locations none -no-obsolete ${SOURCES} -ts ${copies}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()

set(failed FALSE)
foreach(copy IN LISTS copies)
    file(READ "${copy}" text)
    # A list splits at ";", which the entities of the texts hold.
    string(REPLACE ";" "@semicolon@" text "${text}")
    string(REGEX MATCHALL "<source>[^<]*</source>[ \r\n]*<translation type=\"unfinished\""
           untranslated "${text}")
    if(untranslated)
        get_filename_component(name "${copy}" NAME)
        string(REGEX REPLACE "[ \r\n]*<translation type=\"unfinished\"" "" untranslated
               "${untranslated}")
        string(REPLACE ";" "\n  " untranslated "${untranslated}")
        string(REPLACE "@semicolon@" ";" untranslated "${untranslated}")
        message(SEND_ERROR "${name}: texts without a translation "
                           "(cmake --build <dir> --target update_translations, then translate):\n  "
                           "${untranslated}")
        set(failed TRUE)
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "untranslated texts")
endif()
