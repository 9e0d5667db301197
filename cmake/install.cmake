# What `cmake --install` puts where. masumekuri is a game, so it goes where the filesystem
# standard puts games and their manuals (games/, man section 6), as Debian's own games do.
# On Windows everything lands side by side in one folder, the contents of the zip.
include(GNUInstallDirs)

if(WIN32)
    set(games_destination .)
    set(doc_destination .)
else()
    set(MASUMEKURI_INSTALL_GAMESDIR games
        CACHE PATH "Where the program is installed, relative to the prefix")
    set(games_destination ${MASUMEKURI_INSTALL_GAMESDIR})
    set(doc_destination ${CMAKE_INSTALL_DOCDIR})
endif()

# The programs look for the message catalogue from their own folder, by the way from the
# games folder to the locale folder, so that it is found wherever both were put
# (`cmake --install --prefix DIR`, a package's /usr); then in the configured place.
if(MASUMEKURI_NLS)
    set(games_folder ${MASUMEKURI_INSTALL_GAMESDIR})
    if(NOT IS_ABSOLUTE ${games_folder})
        set(games_folder ${CMAKE_INSTALL_PREFIX}/${games_folder})
    endif()
    file(RELATIVE_PATH locale_from_games ${games_folder} ${CMAKE_INSTALL_FULL_LOCALEDIR})
    target_compile_definitions(masumekuri_messages PRIVATE
        MASUMEKURI_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}"
        MASUMEKURI_LOCALEDIR_FROM_PROGRAM="${locale_from_games}")
endif()

# The rater, the generator and the sheets go beside the coach: the package is a game, and
# Debian files every program of a game in games/. The Windows zip holds all four.
install(TARGETS masumekuri masumekuri-rate masumekuri-gen masumekuri-sheet
        RUNTIME DESTINATION ${games_destination})
# The sheets' print wrapper, a shell script for Chromium: not on Windows.
if(NOT WIN32)
    install(PROGRAMS ${PROJECT_SOURCE_DIR}/src/sheet/masumekuri-print
            DESTINATION ${games_destination})
endif()
install(FILES README.md README.ja.md LICENSE DESTINATION ${doc_destination})
# The pictures the READMEs show, where their links find them.
file(GLOB readme_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/*.png)
install(FILES ${readme_pictures} DESTINATION ${doc_destination}/doc)

# The samples a player can try; benchmark.txt is the benchmark's input, not one of them.
file(GLOB sample_puzzles CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/puzzles/*.txt)
list(FILTER sample_puzzles EXCLUDE REGEX "/benchmark\\.txt$")
install(FILES ${sample_puzzles} DESTINATION ${doc_destination}/puzzles)

# The coach's page, made by the emscripten build (build-web/masumekuri.html, see the
# README), goes beside the programs on Windows and with the game's data on Debian, when it
# is named: -DMASUMEKURI_PAGE=PATH. CI names it wherever emscripten is installed.
set(MASUMEKURI_PAGE "" CACHE FILEPATH "The coach's page (masumekuri.html) to install, if any")
if(MASUMEKURI_PAGE)
    if(WIN32)
        set(page_destination .)
    else()
        set(page_destination ${CMAKE_INSTALL_DATADIR}/games/masumekuri)
    endif()
    install(FILES ${MASUMEKURI_PAGE} DESTINATION ${page_destination})
endif()

# Every manual page under doc/man goes to the section its name ends in:
# doc/man/NAME.N to man/manN/, doc/man/ja/NAME.N (UTF-8) to man/ja/manN/.
if(NOT WIN32)
    foreach(language_directory "" ja/)
        file(GLOB pages CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/doc/man/${language_directory}*.[1-9])
        foreach(page IN LISTS pages)
            string(REGEX REPLACE ".*\\.([1-9])$" "\\1" section "${page}")
            install(FILES ${page}
                    DESTINATION ${CMAKE_INSTALL_MANDIR}/${language_directory}man${section})
        endforeach()
    endforeach()
endif()
