// SPDX-License-Identifier: MIT
// The programs' version, defined in a source that the build generates, so
// that a new version recompiles that one file.
#pragma once

namespace console {

extern const char program_version[];

// Where --help sends bug reports, as the build was told
// (RELOADING_CALCULATORS_BUG_ADDRESS); empty where it was not.
extern const char bug_address[];

// Whether the build installs the manual pages, which --help then names
// (the Windows zip has none).
extern const bool manual_pages_installed;

}  // namespace console
