# The libraries link along the allowed arrows only: for each, a program of nothing but the whole
# library and what it links must link, so a call into a folder it may not use is an undefined
# reference at build time. (Inline code of a header it may not include is what the include table
# check catches.)
function(gv_link_check)
  foreach(lib ${ARGN})
    add_executable(link_check_${lib} ${CMAKE_SOURCE_DIR}/cmake/link_check_main.cpp)
    target_link_libraries(link_check_${lib} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    set_target_properties(link_check_${lib} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_check)
  endforeach()
endfunction()
