# SPDX-License-Identifier: MIT
# add_calculator(name): a calculator from the main.cpp and the NAME.1.in of
# the calling directory, linked with its formulas and the console (the C++
# runtime statically where chosen), installed with its manual page, which
# carries the version: man/NAME.1 in the build tree, installed
# gzip-compressed as Debian wants it (-n: no name or time stamp, so the same
# page gives the same bytes). The text both pages share is written once, in
# docs/man/common.1.in, and spliced into each page (man_page_parts).
find_program(GZIP gzip)
set(man_page_common ${PROJECT_SOURCE_DIR}/docs/man/common.1.in)

# The parts of docs/man/common.1.in, each after a line `.\" part NAME`, set
# in the caller as shared_NAME for the page of `program`: @program@ in a part
# is its name, and the page's other @VARIABLE@s are filled in as in the page.
function(man_page_parts program)
  file(READ ${man_page_common} text)
  set(marker "\n.\\\" part ")
  string(LENGTH "${marker}" marker_length)
  string(FIND "${text}" "${marker}" at)
  while(at GREATER -1)
    math(EXPR at "${at} + ${marker_length}")
    string(SUBSTRING "${text}" ${at} -1 text)
    string(FIND "${text}" "\n" name_end)
    string(SUBSTRING "${text}" 0 ${name_end} part)
    math(EXPR name_end "${name_end} + 1")
    string(SUBSTRING "${text}" ${name_end} -1 text)
    # The part ends before the next part's line, or at the file's last line end.
    string(FIND "${text}" "${marker}" at)
    if(at GREATER -1)
      string(SUBSTRING "${text}" 0 ${at} body)
    else()
      string(REGEX REPLACE "\n$" "" body "${text}")
    endif()
    string(CONFIGURE "${body}" body @ONLY)
    set(shared_${part} "${body}" PARENT_SCOPE)
  endwhile()
endfunction()

function(add_calculator name)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_formulas reloading::conversation reloading_flags)
  if(RELOADING_CALCULATORS_STATIC_RUNTIME AND NOT RELOADING_CALCULATORS_SANITIZE AND NOT RELOADING_CALCULATORS_FUZZ
     AND NOT WIN32)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  # On Windows the .exe files sit at the top, beside the licence and the text on how to run them.
  if(WIN32)
    install(TARGETS ${name} RUNTIME DESTINATION .)
  else()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()

  set(page ${PROJECT_BINARY_DIR}/man/${name}.1)
  man_page_parts(${name})
  # Each line "@shared_NAME@" of the page names a part that is there.
  file(READ ${name}.1.in page_text)
  string(REGEX MATCHALL "@shared_[a-z_]+@" wanted_parts "${page_text}")
  foreach(wanted IN LISTS wanted_parts)
    string(REGEX REPLACE "^@(.*)@$" "\\1" wanted "${wanted}")
    if(NOT DEFINED ${wanted})
      message(FATAL_ERROR "${name}.1.in wants a part that ${man_page_common} does not have: ${wanted}")
    endif()
  endforeach()
  configure_file(${name}.1.in ${page} @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${man_page_common})
  # A Windows build ships the programs alone; man is not there to read a page.
  if(WIN32)
    return()
  endif()
  if(GZIP)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${GZIP} -9 -n -c ${page} > ${page}.gz
      DEPENDS ${page}
      COMMENT "Compressing the manual page ${name}.1")
    add_custom_target(${name}_man_page ALL DEPENDS ${page}.gz)
    # The program brings its page: a build of the program alone installs.
    add_dependencies(${name} ${name}_man_page)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
