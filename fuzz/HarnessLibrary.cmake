# The entry-point harness as a library: the fuzz target links it under clang with libFuzzer, and
# the corpus replay test links it in the normal builds. Included by both; defined once.
if(NOT TARGET tavik_fuzz_harness)
  add_library(tavik_fuzz_harness STATIC
    ${PROJECT_SOURCE_DIR}/fuzz/EntryPointHarness.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/FaultCatalogue.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/FaultOutcome.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/ParamDecoding.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/PixelSource.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/WorldComparison.cpp)
  tavik_include_root(tavik_fuzz_harness fuzz)
  target_link_libraries(tavik_fuzz_harness PUBLIC tavik_module tavik_inprocess_host)
  tavik_warnings(tavik_fuzz_harness)
endif()
