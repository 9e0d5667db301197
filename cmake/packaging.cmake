# `cpack` in a build folder: a Debian package on Linux, a zip from the MinGW build.
set(CPACK_PACKAGE_VENDOR "the masumekuri authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku coach that explains each move in Japanese")
set(CPACK_PACKAGE_DESCRIPTION
    "masumekuri reads a 9x9 Sudoku puzzle from a text file and coaches you
through it in Japanese, one key press at a time: which column, row or box
to look at, which number to look for, and the one cell left for it. When
no such placement is visible, it removes candidates by box-line
interaction and hidden pairs and says what it removed. It runs in a
terminal and speaks UTF-8 or Shift_JIS, as the locale asks.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x86_64)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(MASUMEKURI_MAINTAINER "the masumekuri authors <masumekuri@example.org>"
        CACHE STRING "The Debian package's Maintainer field")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MASUMEKURI_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Gives the staged files the shape Debian expects of a package (see the script).
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
    set(CPACK_MASUMEKURI_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/packaging/debian)
endif()

include(CPack)
