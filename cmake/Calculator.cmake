# SPDX-License-Identifier: MIT
# add_calculator(name): a calculator from the main.cpp and the NAME.1.in of
# the calling directory, linked with its formulas and the console (the C++
# runtime statically where chosen), installed with its manual page, which
# carries the version: man/NAME.1 in the build tree, installed
# gzip-compressed as Debian wants it (-n: no name or time stamp, so the same
# page gives the same bytes).
find_program(GZIP gzip)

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

  # A Windows build ships the programs alone; man is not there to read a page.
  set(page ${PROJECT_BINARY_DIR}/man/${name}.1)
  configure_file(${name}.1.in ${page} @ONLY)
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
