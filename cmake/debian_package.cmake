# Run by CPack once it has installed the project into its staging folder, before it
# builds the package from it. A Debian package needs more than the install gives:
# compressed manual pages, and in its doc folder the copyright file and the compressed
# changelog. gzip -n leaves out the name and time stamp, so the same sources give the
# same bytes.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(GZIP gzip REQUIRED)
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc_folder ${root}/share/doc/${CPACK_PACKAGE_NAME})

function(compress file)
    execute_process(COMMAND ${GZIP} -9n ${file} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
endfunction()

file(GLOB_RECURSE pages ${root}/share/man/*)
foreach(page IN LISTS pages)
    compress(${page})
endforeach()

# The changelog's newest entry must be this very version.
set(changelog ${CPACK_MASUMEKURI_DEBIAN_DIR}/changelog)
file(STRINGS ${changelog} newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "${changelog} starts with \"${newest_entry}\", "
                        "not an entry for version ${CPACK_PACKAGE_VERSION}")
endif()
file(COPY ${changelog} DESTINATION ${doc_folder})
compress(${doc_folder}/changelog)

# The copyright file in Debian's machine-readable format, made from LICENSE (whose
# licence Debian calls Expat): its copyright line, then the text below it, indented,
# with "." for each empty line.
file(STRINGS ${CPACK_RESOURCE_FILE_LICENSE} license_lines)
set(holders "")
set(license_text "")
foreach(line IN LISTS license_lines)
    if(line MATCHES "^Copyright \\(c\\) (.*)$")
        set(holders ${CMAKE_MATCH_1})
    elseif(holders STREQUAL "")
        continue()  # the title above the copyright line
    elseif(NOT line STREQUAL "")
        string(APPEND license_text " ${line}\n")
    elseif(NOT license_text STREQUAL "")
        string(APPEND license_text " .\n")
    endif()
endforeach()
if(holders STREQUAL "")
    message(FATAL_ERROR "no \"Copyright (c)\" line in ${CPACK_RESOURCE_FILE_LICENSE}")
endif()
file(WRITE ${doc_folder}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${holders}\n"
     "License: Expat\n"
     "${license_text}")
