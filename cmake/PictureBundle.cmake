# Pictures compiled into a program as a GResource bundle: one function for the game's pictures,
# Nuke's, the editor's and the window icons.
find_program(GLIB_COMPILE_RESOURCES glib-compile-resources REQUIRED)

# gv_picture_bundle(TARGET target C_NAME name PREFIX /resource/prefix DIR folder
#                   [FILES name.png ...] [ALIASES alias.png ...])
# Adds to `target` the bundle of the PNG files in DIR under PREFIX: every *.png there, or the FILES
# given (paths relative to DIR), each served under its ALIAS when aliases are given.
function(gv_picture_bundle)
  cmake_parse_arguments(B "" "TARGET;C_NAME;PREFIX;DIR" "FILES;ALIASES" ${ARGN})
  if(NOT B_FILES)
    file(GLOB pngs CONFIGURE_DEPENDS RELATIVE ${B_DIR} ${B_DIR}/*.png)
    set(B_FILES ${pngs})
  endif()
  set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n")
  string(APPEND xml "  <gresource prefix=\"${B_PREFIX}\">\n")
  set(depends)
  list(LENGTH B_ALIASES aliases)
  set(i 0)
  foreach(f ${B_FILES})
    if(aliases)
      list(GET B_ALIASES ${i} alias)
      string(APPEND xml "    <file alias=\"${alias}\">${f}</file>\n")
    else()
      string(APPEND xml "    <file>${f}</file>\n")
    endif()
    list(APPEND depends ${B_DIR}/${f})
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND xml "  </gresource>\n</gresources>\n")
  set(xml_file ${CMAKE_BINARY_DIR}/resources/${B_C_NAME}.gresource.xml)
  set(c_file ${CMAKE_BINARY_DIR}/resources/${B_C_NAME}.c)
  file(GENERATE OUTPUT ${xml_file} CONTENT "${xml}")
  add_custom_command(OUTPUT ${c_file}
    COMMAND ${GLIB_COMPILE_RESOURCES} --target=${c_file} --sourcedir=${B_DIR} --generate-source
            --c-name ${B_C_NAME} ${xml_file}
    DEPENDS ${xml_file} ${depends})
  # A target made in another folder sees the file as generated through a target of its own.
  add_custom_target(${B_C_NAME}_bundle DEPENDS ${c_file})
  add_dependencies(${B_TARGET} ${B_C_NAME}_bundle)
  set_source_files_properties(${c_file} TARGET_DIRECTORY ${B_TARGET}
    PROPERTIES GENERATED TRUE COMPILE_OPTIONS "-Wno-overlength-strings")
  target_sources(${B_TARGET} PRIVATE ${c_file})
endfunction()
