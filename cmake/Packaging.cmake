# SPDX-License-Identifier: MIT
# The packages: `cpack -G DEB` and `cpack -G TGZ` (the same tree, under
# /usr) on Linux, `cpack -G ZIP` (the two .exe files, the licence and how to
# run them) for Windows; and an `uninstall` target that removes what
# `cmake --install` put in place.

set(RELOADING_CALCULATORS_MAINTAINER "The Reloading Calculators authors <reloading-calculators@example.org>"
  CACHE STRING "The packages' maintainer: a name and an address")

# The changelog's first entry must be this version's.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${changelog_top}\": add the entry of ${PROJECT_VERSION}")
endif()

if(WIN32)
  # The zip's text files with Windows' line ends, CR LF.
  configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(packaging/windows-readme.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION . COMPONENT licence)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
else()
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
  install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # What each version brought, for people; the Debian changelog goes into the .deb alone.
  install(FILES CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(GZIP)
    set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
    add_custom_command(OUTPUT ${changelog}
      COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
      DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
      COMMENT "Compressing the changelog")
    add_custom_target(changelog ALL DEPENDS ${changelog})
    # Installed with the programs: a build of them alone brings it too.
    add_dependencies(game_weight changelog)
    add_dependencies(powder_charge changelog)
    install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  else()
    install(FILES packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  endif()
endif()

set(CPACK_PACKAGE_VENDOR "The Reloading Calculators authors")
set(CPACK_PACKAGE_CONTACT "${RELOADING_CALCULATORS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "\
Two console calculators for people who load their own ammunition, each for
an 80x25 text screen or a script. game_weight shows the Optimum Game Weight
of a bullet for small and for large game, and its kinetic energy.
powder_charge shows how many charges a supply of powder loads and the
powder cost of each.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What each generator takes: see CPackProjectConfig.cmake.in.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in ${CPACK_PROJECT_CONFIG_FILE} @ONLY)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)

# DESTDIR, as the install took it, is read by the script from the environment.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -D MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -D DOC_DIR=${CMAKE_INSTALL_DOCDIR} -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing what cmake --install put in place")
