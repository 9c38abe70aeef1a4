# SPDX-License-Identifier: MIT
# Writes the version's source (cmake/version.cpp.in) with the build's
# version: PROJECT_VERSION where the commit built is the release's, tagged
# vVERSION; after it, "+N.gHASH" (N commits past that tag), or "+gHASH"
# where the version has no tag yet, so that a build from another commit
# says so. A source without git (a tarball) is the release's version.
#   cmake -DSOURCE_DIR=... -DTEMPLATE=... -DOUTPUT=... -DPROJECT_VERSION=...
#         -DVERSION_BUG_ADDRESS=... -DVERSION_MANUAL_PAGES=... [-DGIT_EXECUTABLE=...] -P WriteVersion.cmake
# The output is written only where it changes, so that nothing else is built again.
set(BUILD_VERSION "${PROJECT_VERSION}")
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --tags --long --match "v${PROJECT_VERSION}"
                  OUTPUT_VARIABLE described RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND described MATCHES "-([0-9]+)-g([0-9a-f]+)$")
    if(NOT CMAKE_MATCH_1 EQUAL 0)
      set(BUILD_VERSION "${PROJECT_VERSION}+${CMAKE_MATCH_1}.g${CMAKE_MATCH_2}")
    endif()
  else()
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short HEAD
                    OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND commit MATCHES "^[0-9a-f]+$")
      set(BUILD_VERSION "${PROJECT_VERSION}+g${commit}")
    endif()
  endif()
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
