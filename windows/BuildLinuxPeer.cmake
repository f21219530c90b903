# Run by the cross build (cmake -P, with SOURCE_DIR): the Linux side of the Windows tests, the peer
# and the Linux registration resource, built by the release preset's build of this source tree,
# which the test command has already compiled the module in (a native sub-build of the cross build
# would compile it all again). Configures that build first where it is not yet configured.
if(NOT EXISTS ${SOURCE_DIR}/build/release/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset release
                  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset release
                        --target tavik_windows_peer tavik_pipl
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
