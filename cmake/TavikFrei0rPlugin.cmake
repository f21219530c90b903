# tavik_add_frei0r_plugin(TARGET NAME name SOURCES a.cpp ...)
# A frei0r plug-in: a shared module `name`.so (no "lib" prefix, as frei0r hosts look it up by its
# name) that exports the f0r_* entry points alone, built with the frei0r header Debian ships
# (frei0r-plugins-dev) and installed where Debian's frei0r hosts look without FREI0R_PATH.
function(tavik_add_frei0r_plugin target)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_path(TAVIK_FREI0R_INCLUDE_DIR frei0r.h REQUIRED)
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} SYSTEM PRIVATE ${TAVIK_FREI0R_INCLUDE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set(exports ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/frei0r-exports.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${ARG_NAME}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports})
  tavik_warnings(${target})
  install(TARGETS ${target} LIBRARY DESTINATION lib/frei0r-1)
endfunction()
