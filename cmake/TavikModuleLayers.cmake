# The module's floors, each an object library that sees only itself and the floors below it:
#
#   tavik_blur       the masked blur: no host API, no threads (no OpenMP)
#   tavik_pipeline   frames, work buffers and band runs: blur, the host API and OpenMP
#   tavik_resources  the registration resource's bytes and the effect's identity: the host API
#   tavik_host       the entry point and the command handlers: pipeline and resources
#
# Sources name headers from the source root ("blur/Kernels.h"), but a floor's include path holds
# a root of its own that contains its folder alone (tavik_include_root), so a header of a higher
# floor, or the host API in blur/, is not found and the build fails.
include(TavikIncludeRoots)

# Creates the object library `name` from folder `folder` of the source tree. PIC and hidden
# visibility: its objects go into the loadable module as well as into the static tavik_module.
function(tavik_module_layer name folder)
  add_library(${name} OBJECT)
  tavik_include_root(${name} ${folder})
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  tavik_warnings(${name})
endfunction()
