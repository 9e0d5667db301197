# Messages in the user's language, with GNU gettext: the programs translate their
# messages where the C library has gettext (glibc does, so nothing more is needed at run
# time); the Windows build has none and keeps the English message ids.
#
# Each po/LANG.po is checked and compiled by msgfmt into the build folder's
# locale/LANG/LC_MESSAGES/masumekuri.mo, where the programs built beside it find it, and
# installed into share/locale. Without msgfmt (Debian: apt-get install gettext) the
# programs build all the same and speak English.
#
# `cmake --build build --target pot` regenerates po/masumekuri.pot from every _(), N_()
# and P_() under src/; `--target update-po` then merges it into each po/LANG.po.
include(GNUInstallDirs)

set(MASUMEKURI_NLS OFF)
# The page (emscripten) words its own texts and has no catalogue to read.
if(NOT WIN32 AND NOT EMSCRIPTEN)
    find_package(Intl)
    if(Intl_FOUND)
        set(MASUMEKURI_NLS ON)
    endif()
endif()
find_package(Gettext)
find_program(XGETTEXT_EXECUTABLE xgettext)
find_program(MSGCMP_EXECUTABLE msgcmp)

set(MASUMEKURI_TEXT_DOMAIN masumekuri)
set(MASUMEKURI_POT ${PROJECT_SOURCE_DIR}/po/${MASUMEKURI_TEXT_DOMAIN}.pot)
file(GLOB MASUMEKURI_PO_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)

set(MASUMEKURI_CATALOGUES)
if(MASUMEKURI_NLS AND GETTEXT_MSGFMT_EXECUTABLE)
    foreach(po IN LISTS MASUMEKURI_PO_FILES)
        get_filename_component(language ${po} NAME_WE)
        set(mo_directory ${PROJECT_BINARY_DIR}/locale/${language}/LC_MESSAGES)
        set(mo ${mo_directory}/${MASUMEKURI_TEXT_DOMAIN}.mo)
        add_custom_command(
            OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${mo_directory}
            COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check -o ${mo} ${po}
            DEPENDS ${po}
            COMMENT "Compiling the ${language} message catalogue")
        install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
        list(APPEND MASUMEKURI_CATALOGUES ${mo})
    endforeach()
    add_custom_target(translations ALL DEPENDS ${MASUMEKURI_CATALOGUES})
elseif(MASUMEKURI_NLS)
    message(STATUS "msgfmt not found (Debian: gettext): the programs will speak English only")
endif()

# The template from the sources, as xgettext finds the messages in them; the file names
# are relative, so the template does not depend on where the tree is.
if(XGETTEXT_EXECUTABLE)
    file(GLOB_RECURSE message_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
    list(SORT message_sources)
    set(MASUMEKURI_XGETTEXT_COMMAND
        ${XGETTEXT_EXECUTABLE} --from-code=UTF-8 --language=C++ --add-comments=TRANSLATORS:
        --add-location=file
        --keyword=_ --keyword=N_ --keyword=P_:1,2 --flag=report:1:c-format
        --flag=write_message:1:c-format --package-name=masumekuri
        --package-version=${PROJECT_VERSION} "--copyright-holder=the masumekuri authors"
        --msgid-bugs-address=masumekuri@example.org ${message_sources})
    add_custom_target(pot
        COMMAND ${MASUMEKURI_XGETTEXT_COMMAND} -o ${MASUMEKURI_POT}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "Regenerating po/${MASUMEKURI_TEXT_DOMAIN}.pot"
        VERBATIM)
    if(GETTEXT_MSGMERGE_EXECUTABLE)
        set(merges)
        foreach(po IN LISTS MASUMEKURI_PO_FILES)
            list(APPEND merges COMMAND ${GETTEXT_MSGMERGE_EXECUTABLE} --quiet --update
                 --backup=none ${po} ${MASUMEKURI_POT})
        endforeach()
        add_custom_target(update-po ${merges} COMMENT "Merging the template into po/" VERBATIM)
        add_dependencies(update-po pot)
    endif()
endif()
