# `cpack` in a build folder: a Debian package on Linux, a zip from the MinGW build.
set(CPACK_PACKAGE_VENDOR "the masumekuri authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku coach that explains each move in Japanese")
set(CPACK_PACKAGE_DESCRIPTION
    "masumekuri reads a 9x9 Sudoku puzzle from a text file and coaches you
through it in Japanese, one key press at a time: which column, row or box
to look at, which number to look for, and the one cell left for it. When
no such placement is visible, it removes candidates by box-line
interaction and hidden pairs and says what it removed. It runs in a
terminal and speaks UTF-8 or Shift_JIS, as the locale asks.

The package holds these programs: masumekuri, the coach;
masumekuri-rate, which rates collections of puzzles with the coach's
engine; masumekuri-gen, which makes puzzles that need the techniques
asked for; masumekuri-sheet, which lays puzzles out on printable HTML
sheets; masumekuri-print, which prints such a sheet to PDF with Chromium.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x86_64)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # The Maintainer field names whoever builds the package: MASUMEKURI_MAINTAINER, else as
    # Debian's own tools (dch, debuild) take it, the name from DEBFULLNAME (else NAME) and
    # the address from DEBEMAIL (else EMAIL). What is not named is said in a placeholder
    # that lintian takes (a login such as root, or a host without a domain, it does not),
    # and configuring says, in one line, how to name it.
    set(MASUMEKURI_MAINTAINER "" CACHE STRING "The Debian package's Maintainer field, \"Name \
<address>\" of whoever builds the package (default: DEBFULLNAME and DEBEMAIL, as dch takes them)")
    # The first of the variables that is set and not empty, else `otherwise`.
    function(first_set result otherwise)
        foreach(variable IN LISTS ARGN)
            if(NOT "$ENV{${variable}}" STREQUAL "")
                set(${result} "$ENV{${variable}}" PARENT_SCOPE)
                return()
            endif()
        endforeach()
        set(${result} "${otherwise}" PARENT_SCOPE)
    endfunction()
    set(maintainer "${MASUMEKURI_MAINTAINER}")
    if(maintainer STREQUAL "")
        first_set(maintainer_name "" DEBFULLNAME NAME)
        first_set(maintainer_address "" DEBEMAIL EMAIL)
        if(maintainer_name STREQUAL "" OR maintainer_address STREQUAL "")
            if(maintainer_name STREQUAL "")
                set(maintainer_name "Unnamed builder")
            endif()
            if(maintainer_address STREQUAL "")
                set(maintainer_address "unnamed@masumekuri.invalid")
            endif()
            message(STATUS "The Debian package's maintainer is \"${maintainer_name} "
                           "<${maintainer_address}>\": name yours with -DMASUMEKURI_MAINTAINER=\""
                           "Name <address>\" or DEBFULLNAME and DEBEMAIL")
        endif()
        set(maintainer "${maintainer_name} <${maintainer_address}>")
    endif()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Gives the staged files the shape Debian expects of a package (see the script).
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
    set(CPACK_MASUMEKURI_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/packaging/debian)
endif()

include(CPack)
