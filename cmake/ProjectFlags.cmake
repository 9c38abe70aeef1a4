# SPDX-License-Identifier: MIT
# The project's own compile and link flags as interface targets, linked
# PRIVATE by the project's targets alone, so GoogleTest and the benchmark's C
# helpers are built as they come.
#
#   reloading_warnings  the warnings (errors with _WARNINGS_AS_ERRORS), C and C++
#   reloading_flags     the warnings, the floating-point and code-generation
#                       flags, and the sanitizers or the fuzzing
#                       instrumentation, for C++ only

add_library(reloading_warnings INTERFACE)
target_compile_options(reloading_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  $<$<BOOL:${RELOADING_CALCULATORS_WARNINGS_AS_ERRORS}>:-Werror>)

add_library(reloading_flags INTERFACE)
target_link_libraries(reloading_flags INTERFACE reloading_warnings)
set(cxx "$<COMPILE_LANGUAGE:CXX>")
# Floating point that remains (widening, the C library) must not be fused.
target_compile_options(reloading_flags INTERFACE $<${cxx}:-ffp-contract=off>)

# GCC's generic x86 tuning copies a text whose length it knows with
# `rep movs`, whose start-up costs more than a short text's whole copy; the C
# library's memcpy is quicker there. At link time too, where LTO generates
# the code.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-mstringop-strategy=libcall have_stringop_strategy)
if(have_stringop_strategy)
  target_compile_options(reloading_flags INTERFACE $<${cxx}:-mstringop-strategy=libcall>)
  target_link_options(reloading_flags INTERFACE -mstringop-strategy=libcall)
endif()

set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(RELOADING_CALCULATORS_FUZZ)
  # Coverage for the fuzzer in every library the fuzz targets link.
  target_compile_options(reloading_flags INTERFACE $<${cxx}:-fsanitize=fuzzer-no-link> $<${cxx}:${sanitizers}>)
  target_link_options(reloading_flags INTERFACE -fsanitize=address,undefined)
elseif(RELOADING_CALCULATORS_SANITIZE)
  target_compile_options(reloading_flags INTERFACE $<${cxx}:${sanitizers}>)
  target_link_options(reloading_flags INTERFACE -fsanitize=address,undefined)
endif()

# Link-time optimisation for every optimised configuration where the
# compiler has it (the formulas' arithmetic and the output's copies are
# inlined across files); not with the sanitizers or the fuzzing, whose
# reports want the code as written.
include(CheckIPOSupported)
check_ipo_supported(RESULT have_ipo OUTPUT ipo_error LANGUAGES C CXX)
if(have_ipo AND NOT RELOADING_CALCULATORS_SANITIZE AND NOT RELOADING_CALCULATORS_FUZZ)
  foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_${config} ON)
  endforeach()
endif()

# A section for each function and datum, and the linker dropping every
# section nothing uses: most of the string and exception code that the
# static C++ runtime brings along goes (some 65 KB of each program).
include(CheckLinkerFlag)
check_linker_flag(CXX -Wl,--gc-sections have_gc_sections)
if(have_gc_sections AND NOT WIN32 AND NOT APPLE)
  target_compile_options(reloading_flags INTERFACE $<${cxx}:-ffunction-sections> $<${cxx}:-fdata-sections>)
  target_link_options(reloading_flags INTERFACE -ffunction-sections -fdata-sections -Wl,--gc-sections)
endif()

# compile_for_size(source...): sources away from the conversation's path,
# kept small rather than fast to the last cycle. Not with mingw-w64's GCC,
# whose link-time step fails with an internal error (in
# binds_to_current_def_p) on code compiled at mixed levels.
function(compile_for_size)
  if(NOT WIN32)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Os)
  endif()
endfunction()
