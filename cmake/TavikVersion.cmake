# The version is written down once, in the effect's identity record (resources/EffectIdentity.h),
# which the module reports to the host. The project, the renderer's --version, the packages and
# their file names all take it from there; read before project() so that PROJECT_VERSION is it.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../resources/EffectIdentity.h tavik_version_lines
     REGEX "^inline constexpr int VERSION_(MAJOR|MINOR|FIX) = [0-9]+;")
foreach(part MAJOR MINOR FIX)
  string(REGEX MATCH "int VERSION_${part} = ([0-9]+)" tavik_version_match "${tavik_version_lines}")
  if(NOT tavik_version_match)
    message(FATAL_ERROR "resources/EffectIdentity.h has no VERSION_${part}")
  endif()
  set(TAVIK_VERSION_${part} ${CMAKE_MATCH_1})
endforeach()
set(TAVIK_VERSION ${TAVIK_VERSION_MAJOR}.${TAVIK_VERSION_MINOR}.${TAVIK_VERSION_FIX})
