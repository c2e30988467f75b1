# What cmake --install puts where: the programs a user runs in bin/, the
# sort program the printout starts in libexec/vocabolo/, the title screen in
# share/vocabolo/, a manual page for each program, and the README, the
# copyright and the changelog in the documentation folder, as Debian wants
# them. Tests, benchmarks and build tools stay in the build.

# Named in the package, its copyright file and its changelog.
set(VOCABOLO_MAINTAINER "vocabolo maintainers <maintainers@vocabolo.invalid>"
    CACHE STRING "The Maintainer of the Debian package")

install(TARGETS vocabolo vocabolo-check vocabolo-import vocabolo-export
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS zsort RUNTIME DESTINATION ${VOCABOLO_HELPER_DIR})
install(FILES ${PROJECT_BINARY_DIR}/bin/USR.SCR DESTINATION ${VOCABOLO_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Compressed as Debian's policy has them, with no name or time in the gzip
# header so that two builds give the same bytes.
function(vocabolo_gzip source target)
  add_custom_command(OUTPUT ${source}.gz
    COMMAND gzip -9 -n -c ${source} > ${source}.gz
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
  add_custom_target(${target} ALL DEPENDS ${source}.gz)
endfunction()

# The manual pages, data/man/*.1, with the project's version filled in; the
# built ones (in man/ of the build) are the ones the tests read.
file(GLOB manual_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/man/*.1)
foreach(source ${manual_sources})
  get_filename_component(page ${source} NAME)
  configure_file(${source} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  vocabolo_gzip(${PROJECT_BINARY_DIR}/man/${page} manual_${page})
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/data/package/changelog ${PROJECT_BINARY_DIR}/doc/changelog
  @ONLY)
vocabolo_gzip(${PROJECT_BINARY_DIR}/doc/changelog changelog)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
