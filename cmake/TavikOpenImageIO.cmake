# OpenImageIO for the renderer and its tests. Debian's package describes its target with include
# folders of optional dependencies (OpenCV) that need not be installed; CMake refuses a target
# naming a folder that does not exist, so keep only the folders that do.
find_package(OpenImageIO REQUIRED)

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
