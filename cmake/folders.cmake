# The folders of the program and the arrows between them.
#
# Every header is named from the project root ("store/key_index.h"), yet no
# target has the project root on its include path. Each folder's headers are
# reached through an include root of the folder's own in the build,
# include/<folder>/, which holds nothing but a link <folder> to the folder's
# sources. A folder's library puts that root on its public include path, so
# a target finds the headers of the libraries it links, and of what they link
# in turn, and no others: a header of a folder it may not use is not found,
# and the build fails.
#
# Which folder may use which is the table of vocabolo_folder rows in the top
# CMakeLists.txt. A row names only folders above it, so the arrows point
# down and never round. vocabolo_library links a folder's library to the
# libraries of the folders its row names; vocabolo_check_arrows, at the end
# of the configuration, fails when a target of a folder links a library of
# a folder that is not below it, however the link came about. What is left,
# an include that climbs out of its root with "..", vocabolo_check_includes
# refuses when the build is configured.

# vocabolo_folder(<folder> [<folder it uses>...]): a row of the table.
function(vocabolo_folder folder)
  get_property(known GLOBAL PROPERTY VOCABOLO_FOLDERS)
  foreach(used ${ARGN})
    if(NOT used IN_LIST known)
      message(FATAL_ERROR "${folder} would use ${used}, which is not a folder above it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VOCABOLO_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY VOCABOLO_USES_${folder} ${ARGN})
endfunction()

# vocabolo_in_folder(<target> <folder>): <target> belongs to <folder>, and
# may link only what lies below it.
function(vocabolo_in_folder target folder)
  set_target_properties(${target} PROPERTIES VOCABOLO_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY VOCABOLO_TARGETS ${target})
endfunction()

# vocabolo_library(<folder> [SOURCES <file>...] [LINKS <library>...]): the
# folder's library vocabolo_<folder>, of the .cpp files of the current
# source folder unless SOURCES names them (a program's main.cpp or
# *_main.cpp is left out), linked to the libraries of the folders it uses
# and to the outside LINKS, its headers under the folder's include root.
function(vocabolo_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER arg_SOURCES EXCLUDE REGEX "/([a-z_]+_)?main\\.cpp$")
  endif()
  get_property(uses GLOBAL PROPERTY VOCABOLO_USES_${folder})
  list(TRANSFORM uses PREPEND vocabolo_)
  add_library(vocabolo_${folder} ${arg_SOURCES})
  target_link_libraries(vocabolo_${folder} PUBLIC ${uses} ${arg_LINKS})
  vocabolo_include_root(vocabolo_${folder} ${folder})
  vocabolo_in_folder(vocabolo_${folder} ${folder})
endfunction()

# vocabolo_include_root(<target> <folder>): <target> and what links it find
# the headers of <folder> as "<folder>/file.h".
function(vocabolo_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# vocabolo_program(<program> <folder> <main>): a program of bin/ in the
# build, its main over the folder's library.
function(vocabolo_program program folder main)
  add_executable(${program} ${main})
  target_link_libraries(${program} PRIVATE vocabolo_${folder})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  vocabolo_in_folder(${program} ${folder})
endfunction()

# The folders below <folder> along the arrows, into <result>.
function(vocabolo_folders_below folder result)
  get_property(below GLOBAL PROPERTY VOCABOLO_USES_${folder})
  foreach(used ${below})
    vocabolo_folders_below(${used} deeper)
    list(APPEND below ${deeper})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set(${result} ${below} PARENT_SCOPE)
endfunction()

# Fails the configuration for a link from a folder's target to a library of
# a folder that is neither its own nor below it.
function(vocabolo_check_arrows)
  get_property(targets GLOBAL PROPERTY VOCABOLO_TARGETS)
  foreach(target ${targets})
    get_target_property(folder ${target} VOCABOLO_FOLDER)
    vocabolo_folders_below(${folder} allowed)
    list(APPEND allowed ${folder})
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${interface})
      if(NOT TARGET ${link})
        continue()
      endif()
      get_target_property(linked ${link} VOCABOLO_FOLDER)
      if(linked AND NOT linked IN_LIST allowed)
        message(FATAL_ERROR "${target} (${folder}/) links ${link} (${linked}/): "
                            "${folder} does not use ${linked}; see the table in CMakeLists.txt")
      endif()
    endforeach()
  endforeach()
endfunction()

# Fails the configuration for an include that climbs with "..", which would
# reach a folder round its include root.
function(vocabolo_check_includes)
  get_property(folders GLOBAL PROPERTY VOCABOLO_FOLDERS)
  foreach(folder ${folders})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    foreach(source ${sources})
      file(STRINGS ${source} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
      if(climbing)
        message(FATAL_ERROR "${source}: ${climbing}: name headers from the project root")
      endif()
    endforeach()
  endforeach()
endfunction()
