# SPDX-License-Identifier: MIT
# Fails where PROGRAM, stripped, is larger than LIMIT bytes. The stripped
# copy goes to STRIPPED (in the build tree) and is removed again.
#   cmake -DPROGRAM=... -DSTRIP=... -DSTRIPPED=... -DLIMIT=... -P check_stripped_size.cmake
execute_process(COMMAND "${STRIP}" -o "${STRIPPED}" "${PROGRAM}" RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
  file(REMOVE "${STRIPPED}")
  message(FATAL_ERROR "${STRIP} could not strip ${PROGRAM}")
endif()
file(SIZE "${STRIPPED}" size)
file(REMOVE "${STRIPPED}")
get_filename_component(name "${PROGRAM}" NAME)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${name} is ${size} bytes stripped, above the limit of ${LIMIT}")
endif()
message(STATUS "${name} is ${size} bytes stripped (the limit is ${LIMIT})")
