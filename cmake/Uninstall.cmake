# SPDX-License-Identifier: MIT
# Removes each file that install_manifest.txt (written by cmake --install)
# lists, then the project's documentation folder if that is left empty;
# nothing else, so folders the install shares with others stay. The
# manifest lists the files without DESTDIR: where the install was staged
# (DESTDIR=/stage cmake --install ...), the same DESTDIR in the environment
# removes the staged files, and only those. A listed file that is not there
# is named as already gone.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} is not there: nothing was installed from this build folder")
endif()
set(stage "$ENV{DESTDIR}")
file(STRINGS "${MANIFEST}" installed)
foreach(listed IN LISTS installed)
  set(file "${stage}${listed}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
  if(file MATCHES "^(.*/${DOC_DIR})/[^/]+$")
    set(doc_folder "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(doc_folder AND IS_DIRECTORY "${doc_folder}")
  file(GLOB left "${doc_folder}/*")
  if(NOT left)
    message(STATUS "Removing ${doc_folder}")
    file(REMOVE_RECURSE "${doc_folder}")
  endif()
endif()
