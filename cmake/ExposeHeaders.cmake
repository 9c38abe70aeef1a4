# SPDX-License-Identifier: MIT
# expose_headers(target folder): the target's users include its headers as
# "folder/name.hpp" and reach nothing else of the source tree. The public
# include directory is a folder of the build tree that holds one link,
# `folder`, to the source folder: the headers stay where they are edited,
# and a new header needs no new build rule.
function(expose_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
