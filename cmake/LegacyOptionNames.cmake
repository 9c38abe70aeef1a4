# SPDX-License-Identifier: MIT
# The options took the project prefix in 1.1.0. A cache entry under an old
# name (from -DSANITIZE=ON or an older build folder) is moved to the new name
# once, with a message; the old names go in the next release.
function(take_legacy_option_names type)
  foreach(name IN LISTS ARGN)
    if(DEFINED CACHE{${name}})
      message(DEPRECATION "${name} is now RELOADING_CALCULATORS_${name}; the old name goes in the next release")
      set(RELOADING_CALCULATORS_${name} "${${name}}" CACHE ${type} "" FORCE)
      unset(${name} CACHE)
    endif()
  endforeach()
endfunction()
