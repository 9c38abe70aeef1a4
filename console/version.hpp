// SPDX-License-Identifier: MIT
// The programs' version, defined in a source that the build generates, so
// that a new version recompiles that one file.
#pragma once

namespace console {

extern const char program_version[];

}  // namespace console
