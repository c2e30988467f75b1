# The Debian package, made by cpack -G DEB (scripts/package): what
# cmake --install puts in a tree, under /usr, named
# vocabolo_VERSION_ARCH.deb, with its dependencies worked out by
# dpkg-shlibdeps from the libraries the programs link.

set(CPACK_PACKAGE_NAME vocabolo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VOCABOLO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "English-Italian-English vocabulary dictionary for the terminal")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VOCABOLO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: the font of the printouts rendered as PDF, which
# fontconfig finds by its name at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Below the summary in the package's Description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A single-user dictionary of English words with their Italian equivalents,
how they sound and example phrases, on an 80x25 colour text screen: add,
get, change, delete and search entries, a quiz in either direction with a
score, and printed word lists, sorted or not, as text for the printer or
as PDF for a print system such as CUPS. The dictionary lives in the folder
vocabolo is started in.
.
Three companion programs come with it: vocabolo-check checks a
dictionary's files, vocabolo-import brings in word lists (tab- or
comma-separated, or a deck exported from Anki) and vocabolo-export writes
them out, for a spreadsheet or as flashcards for Anki and Mnemosyne, an
Anki package among them.")

# The copyright file in Debian's machine-readable form, its holders and its
# licence text taken from LICENSE, so that the two never differ.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" found "${license}")
set(VOCABOLO_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${license}" "Permission is hereby granted" start)
string(SUBSTRING "${license}" ${start} -1 license)
string(STRIP "${license}" license)
# Each line of the text indented by one blank; an empty line is " .".
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " VOCABOLO_LICENSE_TEXT " ${license}")
configure_file(${PROJECT_SOURCE_DIR}/data/package/copyright ${PROJECT_BINARY_DIR}/doc/copyright
  @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

include(CPack)
