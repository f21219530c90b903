# Every library publishes the folders it owns, and nothing else. Sources name headers from the
# source root ("inprocess_host/InProcessHost.h", "renderer/module/ParamCatalog.h"), but no target
# is given the source root itself: each gets an include root of its own in the build tree,
# build/<preset>/include_roots/<target>/, holding a symbolic link to each folder it owns at that
# folder's place below the root. A header of a folder the target neither owns nor links a library
# for is then not found, and the build fails where the reach is written.
#
#   tavik_include_root(target folder...)
#
# Folders are paths from the source root ("rawhost", "windows/frames"). The root is the target's
# public include directory (its interface one for an interface library), so whatever links the
# target sees its folders too.
#
# Links rather than copies: an edited or added header is seen at once, without a configure, and
# the compiler's messages and dependency files name the real files. The links are made at
# configure time on the build machine, which is Linux for the Windows cross build as well (its
# compiler follows links like any other program).
function(tavik_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "tavik_include_root(${target}): no folder ${folder} in the source tree")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
