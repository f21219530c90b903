# Tests of the Windows module under wine (CMAKE_CROSSCOMPILING_EMULATOR, see the toolchain file).
# The test programs sit beside TavikBlur.aex so that the loader finds the module by its file name.
include(GoogleTest)

# The Linux side, built by the build machine's compiler in the release preset's build
# (BuildLinuxPeer.cmake): the peer that renders the shared frames with the Linux module, and the
# Linux build's registration resource.
set(native_dir ${PROJECT_SOURCE_DIR}/build/release)
set(native_peer ${native_dir}/windows/tavik_windows_peer)
set(native_pipl ${native_dir}/resources/TavikBlur.pipl)
add_custom_target(tavik_native_peer
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/BuildLinuxPeer.cmake
  BYPRODUCTS ${native_peer} ${native_pipl}
  COMMENT "Building the Linux peer in ${native_dir}"
  USES_TERMINAL
  VERBATIM)

# GoogleTest compiled for Windows from the sources the Debian package ships.
set(TAVIK_GTEST_SOURCE_DIR /usr/src/googletest/googletest
    CACHE PATH "GoogleTest sources, compiled for Windows by the cross build")
add_library(tavik_wine_gtest STATIC
  ${TAVIK_GTEST_SOURCE_DIR}/src/gtest-all.cc
  ${TAVIK_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_include_directories(tavik_wine_gtest SYSTEM PUBLIC ${TAVIK_GTEST_SOURCE_DIR}/include)
target_include_directories(tavik_wine_gtest PRIVATE ${TAVIK_GTEST_SOURCE_DIR})

add_library(tavik_windows_testhost STATIC
  testhost/ModuleLibrary.cpp
  testhost/ModuleImage.cpp
  testhost/ModuleResources.cpp)
tavik_include_root(tavik_windows_testhost windows/testhost)
tavik_warnings(tavik_windows_testhost)

add_executable(TavikTestHost testhost/TestHostMain.cpp)
target_link_libraries(TavikTestHost PRIVATE
  tavik_windows_testhost tavik_frame_render tavik_asked_pass_level)
tavik_warnings(TavikTestHost)

add_executable(tavik_windows_tests
  tests/ModuleTablesTest.cpp
  tests/RegistrationResourceTest.cpp
  tests/LoadUnloadTest.cpp)
tavik_include_root(tavik_windows_tests windows/tests)
target_link_libraries(tavik_windows_tests PRIVATE
  tavik_windows_testhost tavik_frame_render tavik_wine_gtest)
target_compile_definitions(tavik_windows_tests PRIVATE
  TAVIK_LINUX_PIPL_FILE="Z:${native_pipl}")
tavik_warnings(tavik_windows_tests)

# The host laid out by the published offsets alone (rawhost/), driving the Windows module.
add_executable(TavikRawHost ${PROJECT_SOURCE_DIR}/rawhost/RawHostMain.cpp)
target_link_libraries(TavikRawHost PRIVATE tavik_rawhost tavik_windows_testhost)
tavik_warnings(TavikRawHost)

foreach(program TavikTestHost TavikRawHost tavik_windows_tests)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(${program} TavikBlur)
endforeach()
add_dependencies(tavik_windows_tests tavik_native_peer)

gtest_discover_tests(tavik_windows_tests
  TEST_PREFIX "windows."
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 120
  # About ten times the slowest test under wine on a loaded machine (9 s).
  PROPERTIES TIMEOUT 90)

# The renders, once per pass level (TAVIK_PASSES): the Windows module's frames go to
# frames-windows-<level>/, then the Linux peer renders the same frames at the same level and
# compares them byte for byte. On a processor that lacks the level, where the module would quietly
# run a lower one, both programs report their test skipped with the reason instead
# (windows/pass_level/AskedPassLevel.h).
foreach(level avx512 avx2 plain)
  set(frames_dir frames-windows-${level})
  add_test(NAME windows.render_frames.${level} COMMAND TavikTestHost ${frames_dir}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_test(NAME windows.renders_equal_linux.${level}
           COMMAND ${native_peer} ${CMAKE_CURRENT_BINARY_DIR}/${frames_dir})
  set_tests_properties(windows.render_frames.${level} PROPERTIES
    FIXTURES_SETUP windows_frames_${level} ENVIRONMENT TAVIK_PASSES=${level} TIMEOUT 90
    SKIP_RETURN_CODE 77)
  set_tests_properties(windows.renders_equal_linux.${level} PROPERTIES
    FIXTURES_REQUIRED windows_frames_${level} ENVIRONMENT TAVIK_PASSES=${level} TIMEOUT 90
    SKIP_RETURN_CODE 77)
endforeach()
add_dependencies(TavikTestHost tavik_native_peer)
add_dependencies(TavikRawHost tavik_native_peer)

# The same frames through the host laid out by the published offsets: its checks of the module's
# answers and slots, then its renders against the Linux renders.
add_test(NAME windows.raw_host_frames COMMAND TavikRawHost frames-raw-host
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME windows.raw_host_renders_equal_linux
         COMMAND ${native_peer} ${CMAKE_CURRENT_BINARY_DIR}/frames-raw-host)
set_tests_properties(windows.raw_host_frames PROPERTIES
  FIXTURES_SETUP windows_raw_host_frames TIMEOUT 300)
set_tests_properties(windows.raw_host_renders_equal_linux PROPERTIES
  FIXTURES_REQUIRED windows_raw_host_frames TIMEOUT 300)

# A library that carries the registration bytes in German only, for the language check's own test.
tavik_registration_object(german_object tavik_german_registration_resource 1031)
add_library(TavikGermanRegistration SHARED)
tavik_link_registration_object(TavikGermanRegistration tavik_german_registration_resource
                               ${german_object})
set_target_properties(TavikGermanRegistration PROPERTIES
  PREFIX "" LINKER_LANGUAGE CXX RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(tavik_windows_tests TavikGermanRegistration)

add_test(NAME windows.no_aligned_wide_vector_moves
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DMODULE=$<TARGET_FILE:TavikBlur>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/CheckVectorMoves.cmake)
set_tests_properties(windows.no_aligned_wide_vector_moves PROPERTIES TIMEOUT 90)
