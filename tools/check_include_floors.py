#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails on a project include that runs up or across the floors of console/.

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
    return found


def write(root, path, text):
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), "w", encoding="utf-8") as file:
        file.write(text)


def self_test():
    """A clean tree passes; each include up or across a floor is named."""
    with tempfile.TemporaryDirectory() as root:
        write(root, "console/numbers/working.hpp", "#include <cstdint>\n")
        write(root, "console/text/utf8.hpp", "")
        write(root, "console/terminal/terminal.hpp", '#include "console/text/utf8.hpp"\n')
        write(root, "console/streams/output.hpp", '#include "console/terminal/terminal.hpp"\n')
        write(root, "console/conversation/console.hpp", '#include "console/streams/output.hpp"\n')
        write(root, "console/command_line/options.hpp", '#include "console/streams/output.hpp"\n')
        write(root, "game_weight/main.cpp",
              '#include "console/command_line/options.hpp"\n#include "console/conversation/console.hpp"\n')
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
        ])
        if sorted(faults(root)) != expected:
            print("self-test: expected %s, found %s" % (expected, sorted(faults(root))))
            return 1
    print("self-test: the clean tree passed and the nine includes up or across were named")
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
