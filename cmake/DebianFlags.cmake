# Optimised builds take Debian's own compiler and linker flags, as Debian builds its packages:
# fortified string and memory calls, a strong stack protector, a read-only relocation table bound
# at start (relro, bindnow), and the programs position-independent (Debian's compiler makes PIE by
# default). The sanitizer, fuzz and debug builds keep their own flags (fortify needs optimisation).
find_program(GV_DPKG_BUILDFLAGS dpkg-buildflags)
set(gv_debian_default OFF)
if(GV_DPKG_BUILDFLAGS AND NOT GV_SANITIZE AND NOT GV_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(gv_debian_default ON)
endif()
option(GV_DEBIAN_FLAGS "Build with Debian's hardening flags (dpkg-buildflags)" ${gv_debian_default})

if(GV_DEBIAN_FLAGS)
  if(NOT GV_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "GV_DEBIAN_FLAGS needs dpkg-buildflags (Debian's dpkg-dev)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Every hardening feature, bindnow included; file names in the binaries relative to the source.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${GV_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(GV_DEB_${kind} ${flags})
  endforeach()
  # The C files are the compiled-in pictures: they get the same flags as the C++.
  add_compile_options(${GV_DEB_CPPFLAGS} ${GV_DEB_CXXFLAGS})
  add_link_options(${GV_DEB_LDFLAGS})
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  message(STATUS "Debian build flags: ${GV_DEB_CPPFLAGS} ${GV_DEB_CXXFLAGS} ${GV_DEB_LDFLAGS}")
endif()
