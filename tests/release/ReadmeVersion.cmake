# cmake -DREADME=README.md -DVERSION=1.2.0 -P ReadmeVersion.cmake
# Fails naming each mention of a version in the README that is not VERSION: the package and zip
# names, the wheel's, "Tavik Blur 1.2.0", "Tavik Blur v1.2.0" and "tavikblur 1.2.0".
file(READ ${README} text)
set(patterns
    "tavikblur_([0-9]+\\.[0-9]+\\.[0-9]+)_amd64\\.deb"
    "TavikBlur-([0-9]+\\.[0-9]+\\.[0-9]+)-win64\\.zip"
    "tavikblur-([0-9]+\\.[0-9]+\\.[0-9]+)-cp[0-9]+-cp[0-9]+-linux_x86_64\\.whl"
    "Tavik Blur v?([0-9]+\\.[0-9]+\\.[0-9]+)"
    "tavikblur ([0-9]+\\.[0-9]+\\.[0-9]+)")
set(found 0)
set(wrong "")
foreach(pattern IN LISTS patterns)
  string(REGEX MATCHALL "${pattern}" mentions "${text}")
  foreach(mention IN LISTS mentions)
    math(EXPR found "${found} + 1")
    string(REGEX MATCH "${pattern}" ignored "${mention}")
    if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
      list(APPEND wrong "'${mention}'")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong ", " wrong)
  message(FATAL_ERROR "${README} names another version than ${VERSION}: ${wrong}")
endif()
if(found LESS 4)
  message(FATAL_ERROR "${README} names the version ${found} times; the Releases section names it "
                      "at least 4 times")
endif()
message(STATUS "${found} mentions of ${VERSION} in ${README}")
