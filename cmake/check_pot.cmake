# Fails when po/masumekuri.pot is not what `cmake --build build --target pot` would make
# of the sources now (the date it was made aside): a message was added or changed
# without the template, and so without its translations.
#
#   cmake "-DXGETTEXT_COMMAND=xgettext;...;sources" -DSOURCE_DIR=... -DPOT=... -DFRESH=...
#         -P check_pot.cmake

execute_process(
    COMMAND ${XGETTEXT_COMMAND} -o "${FRESH}"
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "xgettext failed")
endif()
foreach(file committed fresh)
    if(file STREQUAL committed)
        file(READ "${POT}" ${file})
    else()
        file(READ "${FRESH}" ${file})
    endif()
    string(REGEX REPLACE "\"POT-Creation-Date:[^\n]*\n" "" ${file} "${${file}}")
endforeach()
if(NOT committed STREQUAL fresh)
    message(FATAL_ERROR "${POT} is out of date: run `cmake --build build --target update-po`, "
                        "then translate what is new in each po/LANG.po")
endif()
