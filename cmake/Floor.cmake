# SPDX-License-Identifier: MIT
# add_floor(name source... [BELOW floor...]): one floor of the console as the
# static library reloading_NAME, alias reloading::NAME, built from the sources
# of the calling folder and linked PUBLIC with the floors below it. Headers
# are included by their path from the source root
# ("console/numbers/working.hpp"); tools/check_include_floors.py, run as a
# test, fails on an include that runs up a floor.
function(add_floor name)
  cmake_parse_arguments(PARSE_ARGV 1 floor "" "" "BELOW")
  set(target reloading_${name})
  add_library(${target} STATIC ${floor_UNPARSED_ARGUMENTS})
  add_library(reloading::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  foreach(below IN LISTS floor_BELOW)
    target_link_libraries(${target} PUBLIC reloading::${below})
  endforeach()
  target_link_libraries(${target} PRIVATE reloading_flags)
endfunction()
