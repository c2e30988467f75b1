# What cmake --install puts where: the programs a user runs in bin/, the
# sort program the printout starts in libexec/vocabolo/, the title screen in
# share/vocabolo/, a manual page for each program and the README. Tests,
# benchmarks and build tools stay in the build.

install(TARGETS vocabolo vocabolo-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The word-list programs, once they are built.
foreach(program vocabolo-import vocabolo-export)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(TARGETS zsort RUNTIME DESTINATION ${VOCABOLO_HELPER_DIR})
install(FILES ${PROJECT_BINARY_DIR}/bin/USR.SCR DESTINATION ${VOCABOLO_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages, data/man/*.1, with the project's version filled in; the
# built ones (in man/ of the build) are the ones the tests read.
file(GLOB manual_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/man/*.1)
foreach(source ${manual_sources})
  get_filename_component(page ${source} NAME)
  configure_file(${source} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
