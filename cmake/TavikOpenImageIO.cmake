# OpenImageIO for the renderer and its tests. Debian's package describes its target with include
# folders of optional dependencies (OpenCV) that need not be installed; CMake refuses a target
# naming a folder that does not exist, so keep only the folders that do.
#
# Debian's Imath package configuration, which OpenImageIO's pulls in, checks the files of Imath's
# Python binding too; that binding is another package (python3-imath) that nothing here needs, so
# every configure printed a status message per missing file. Status messages are quiet for this
# search alone: its warnings and errors still show, and --log-level still overrides.
set(TAVIK_SAVED_MESSAGE_LOG_LEVEL "${CMAKE_MESSAGE_LOG_LEVEL}")
set(CMAKE_MESSAGE_LOG_LEVEL NOTICE)
find_package(OpenImageIO REQUIRED)
set(CMAKE_MESSAGE_LOG_LEVEL "${TAVIK_SAVED_MESSAGE_LOG_LEVEL}")

foreach(property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES)
  get_target_property(folders OpenImageIO::OpenImageIO ${property})
  if(folders)
    set(existing)
    foreach(folder IN LISTS folders)
      if(EXISTS "${folder}")
        list(APPEND existing "${folder}")
      endif()
    endforeach()
    set_target_properties(OpenImageIO::OpenImageIO PROPERTIES ${property} "${existing}")
  endif()
endforeach()
