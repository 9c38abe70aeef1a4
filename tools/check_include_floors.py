#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails on a project include that runs up or across the floors of console/,
and on a platform's macro named outside a platform's door.

The floors, bottom to top, and what each may include of the project:
  console/numbers/       nothing
  console/text/          nothing
  console/terminal/      text
  console/streams/       numbers, text, terminal
  console/conversation/  numbers, text, terminal, streams
  console/command_line/  numbers, text, terminal, streams
  game_weight/, powder_charge/: every floor of console/ and their own folder
The conversation and the command line stand beside each other: neither
includes the other. A file directly in console/ belongs to no floor and is
a fault of its own.
Tests, fuzzers, benchmarks and verification programs may include anything.

The platform stays behind its doors: in console/ and the programs, a
platform's macro (_WIN32, __APPLE__, __linux__, ...) is named only in a
file whose name says its platform (terminal_posix.cpp, streams_windows.cpp,
terminal_posix_state.hpp); the build chooses among those.

Usage: tools/check_include_floors.py [source root]   (prints each fault, exits 1)
       tools/check_include_floors.py --self-test     (the rule, on trees it makes)
"""
import os
import re
import sys
import tempfile

MAY_INCLUDE = {
    "numbers": set(),
    "text": set(),
    "terminal": {"text"},
    "streams": {"numbers", "text", "terminal"},
    "conversation": {"numbers", "text", "terminal", "streams"},
    "command_line": {"numbers", "text", "terminal", "streams"},
}
PROGRAMS = ["game_weight", "powder_charge"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
PLATFORM_MACRO = re.compile(
    r"\b(_WIN32|_WIN64|__CYGWIN__|__MINGW32__|__MINGW64__|_MSC_VER|__unix__|__unix|__linux__|__linux"
    r"|__APPLE__|__MACH__|__FreeBSD__|__NetBSD__|__OpenBSD__|__DragonFly__|__sun|__hpux|_AIX)\b")
PLATFORM_DOORS = ("_posix", "_windows")


def floor_of(path):
    """The floor of a path relative to the root, or None outside the checked folders."""
    parts = path.split("/")
    if parts[0] in PROGRAMS:
        return parts[0]
    if parts[0] != "console":
        return None
    return parts[1] if len(parts) > 2 and parts[1] in MAY_INCLUDE else "no floor"


def may_include(floor, included):
    if included == floor:
        return True
    if floor in PROGRAMS:
        return included in MAY_INCLUDE
    return included in MAY_INCLUDE.get(floor, set())


def faults(root):
    found = []
    for top in ["console"] + PROGRAMS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".hpp", ".h", ".in")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                    text = source.read()
                for included_path in INCLUDE.findall(text):
                    included = floor_of(included_path)
                    if included is not None and not may_include(floor_of(path), included):
                        found.append("%s includes %s" % (path, included_path))
                if not any(door in name for door in PLATFORM_DOORS):
                    for macro in sorted(set(PLATFORM_MACRO.findall(text))):
                        found.append("%s names %s outside a platform's door" % (path, macro))
    return found


def write(root, path, text):
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), "w", encoding="utf-8") as file:
        file.write(text)


def self_test():
    """A clean tree passes; each include up or across a floor, and each
    platform macro outside a door, is named."""
    with tempfile.TemporaryDirectory() as root:
        write(root, "console/numbers/working.hpp", "#include <cstdint>\n")
        write(root, "console/text/utf8.hpp", "")
        write(root, "console/terminal/terminal.hpp", '#include "console/text/utf8.hpp"\n')
        write(root, "console/streams/output.hpp", '#include "console/terminal/terminal.hpp"\n')
        write(root, "console/conversation/console.hpp", '#include "console/streams/output.hpp"\n')
        write(root, "console/command_line/options.hpp", '#include "console/streams/output.hpp"\n')
        write(root, "game_weight/main.cpp",
              '#include "console/command_line/options.hpp"\n#include "console/conversation/console.hpp"\n')
        write(root, "console/terminal/terminal_windows.cpp", "#if defined(_WIN32)\n#endif\n")
        write(root, "console/terminal/terminal_posix_state.hpp", "#ifdef __APPLE__\n#endif\n")
        write(root, "console/streams/streams_posix.cpp", "#if defined(__linux__) || defined(__FreeBSD__)\n#endif\n")
        write(root, "console/text/display_width.hpp", "// _WIN32_WINNT and MY_WIN32 are other names\n")
        if faults(root):
            print("self-test: a clean tree was faulted: %s" % faults(root))
            return 1
        write(root, "console/numbers/units.cpp", '#include "console/text/utf8.hpp"\n')
        write(root, "console/terminal/key.cpp", '#include "console/conversation/console.hpp"\n')
        write(root, "console/streams/input.hpp", '#include "console/command_line/options.hpp"\n')
        write(root, "console/command_line/table.cpp", '#include "game_weight/columns.hpp"\n')
        write(root, "console/command_line/loads.cpp", '#include "console/conversation/console.hpp"\n')
        write(root, "console/conversation/conversation.cpp", '#include "console/command_line/table.hpp"\n')
        write(root, "console/streams/fault_stop.cpp", '#include "console/conversation/record.hpp"\n')
        write(root, "console/loose.hpp", '#include "console/text/utf8.hpp"\n')
        write(root, "game_weight/columns.cpp", '#include "powder_charge/columns.hpp"\n')
        write(root, "console/streams/waiting_io.cpp", "#if !defined(_WIN32)\n#include <poll.h>\n#endif\n")
        write(root, "console/terminal/terminal.hpp", '#ifdef _WIN32\n#include "console/text/utf8.hpp"\n#endif\n')
        write(root, "powder_charge/main.cpp", "#if defined(__APPLE__) && !defined(__unix__)\n#endif\n")
        write(root, "console/conversation/window_rows.cpp", "#if defined(_WIN64)\n#endif\n")
        expected = sorted([
            "console/command_line/loads.cpp includes console/conversation/console.hpp",
            "console/command_line/table.cpp includes game_weight/columns.hpp",
            "console/conversation/conversation.cpp includes console/command_line/table.hpp",
            "console/loose.hpp includes console/text/utf8.hpp",
            "console/streams/fault_stop.cpp includes console/conversation/record.hpp",
            "console/streams/input.hpp includes console/command_line/options.hpp",
            "console/numbers/units.cpp includes console/text/utf8.hpp",
            "console/terminal/key.cpp includes console/conversation/console.hpp",
            "game_weight/columns.cpp includes powder_charge/columns.hpp",
            "console/conversation/window_rows.cpp names _WIN64 outside a platform's door",
            "console/streams/waiting_io.cpp names _WIN32 outside a platform's door",
            "console/terminal/terminal.hpp names _WIN32 outside a platform's door",
            "powder_charge/main.cpp names __APPLE__ outside a platform's door",
            "powder_charge/main.cpp names __unix__ outside a platform's door",
        ])
        if sorted(faults(root)) != expected:
            print("self-test: expected %s, found %s" % (expected, sorted(faults(root))))
            return 1
    print("self-test: the clean tree passed, and the nine includes up or across and the five platform"
          " macros outside a door were named")
    return 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    found = faults(arguments[0] if arguments else ".")
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
