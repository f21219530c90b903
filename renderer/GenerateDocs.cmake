# Runs TAVIKBLUR --generate for each file into OUTPUT_DIR: the man page and the completions.
file(MAKE_DIRECTORY ${OUTPUT_DIR})
# A sanitizer build's leak report at exit is not part of the files.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
foreach(pair IN ITEMS "man=tavikblur.1" "bash=tavikblur.bash" "zsh=_tavikblur")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 kind)
  list(GET pair 1 name)
  execute_process(COMMAND ${TAVIKBLUR} --generate ${kind}
                  OUTPUT_FILE ${OUTPUT_DIR}/${name}.tmp
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE ${OUTPUT_DIR}/${name}.tmp)
    message(FATAL_ERROR "tavikblur --generate ${kind} failed: ${status}")
  endif()
  file(RENAME ${OUTPUT_DIR}/${name}.tmp ${OUTPUT_DIR}/${name})
endforeach()
