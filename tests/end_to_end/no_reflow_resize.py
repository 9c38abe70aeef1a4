#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""game_weight on a pseudo-terminal rendered by pyte, a terminal emulator
that does not reflow its lines on a resize (as xterm): the window made
narrower, then wider, while an entry is typed. Every row of the screen above
the entry row must still show what it showed, cut to the new width, and the
entry row the end of the prompt and the line.

Usage: no_reflow_resize.py GAME_WEIGHT_COMMAND [--show]
GAME_WEIGHT_COMMAND: the program's path, or a command line that runs it.
--show prints the screen before and after each resize.

The program runs in a session of its own on the pseudo-terminal; it is
killed and waited for however this script ends, and a hang ends it after
30 seconds. Should this script itself be killed, closing the terminal's
master side hangs the program up.
"""

import fcntl
import os
import pty
import select
import shlex
import signal
import struct
import sys
import termios
import time

import pyte

ROWS = 25
PROMPT = "      Enter the weight of the bullet in grains: "
QUESTION = "       Would you like to do another (y or n)? "
HANG_GUARD_SECONDS = 30


class Hang(Exception):
    pass


def on_alarm(signal_number, frame):
    raise Hang()


class Emulator:
    def __init__(self, program):
        self.screen = pyte.Screen(80, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.child, self.master = pty.fork()
        if self.child == 0:
            os.environ["TERM"] = "xterm"
            try:
                command = shlex.split(program)
                os.execvp(command[0], command)
            finally:
                os._exit(127)
        self.set_size(80)

    def set_size(self, columns):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, columns, 0, 0))

    def read_some(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 4096)
        except OSError:
            data = b""
        if not data:
            raise Hang()  # the program ended or hung up early
        self.stream.feed(data)
        return True

    def rows(self):
        return [row.rstrip() for row in self.screen.display]

    def wait_for(self, done):
        while not done(self):
            self.read_some(1.0)

    def settle(self):
        """Reads until nothing has come for a moment: the redraw is complete."""
        while self.read_some(0.3):
            pass

    def type(self, keys):
        os.write(self.master, keys.encode())

    def resize(self, columns):
        # The emulator first, so that what the program writes after the
        # signal lands on the new width; nothing is in flight meanwhile.
        self.settle()
        self.screen.resize(ROWS, columns)
        self.set_size(columns)

    def close(self):
        try:
            os.kill(self.child, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.child, 0)
        os.close(self.master)


def cursor_row(emulator):
    return emulator.rows()[emulator.screen.cursor.y]


def show(title, rows):
    print(f"--- {title}")
    for y, row in enumerate(rows):
        print(f"{y:2} |{row}")


def check_resize(emulator, columns, prompt, typed, show_screens):
    before = emulator.rows()
    old_columns = emulator.screen.columns
    entry_y = emulator.screen.cursor.y
    emulator.resize(columns)
    # The end of the prompt, then the end of the line, on the cursor's row,
    # and the cursor right after them.
    def redrawn(emulator):
        row = cursor_row(emulator)
        shown_prompt = row[: len(row) - len(typed)]
        return (row.endswith(typed) and shown_prompt.strip() != "" and prompt.rstrip().endswith(shown_prompt.rstrip())
                and emulator.screen.cursor.x >= len(row))
    emulator.wait_for(redrawn)
    emulator.settle()
    after = emulator.rows()
    if show_screens:
        show(f"before, {old_columns} columns", before)
        show(f"after, {columns} columns", after)
    failures = []
    if emulator.screen.cursor.y != entry_y:
        failures.append(f"the entry row moved from {entry_y} to {emulator.screen.cursor.y}")
    for y in range(entry_y):
        if after[y] != before[y][:columns].rstrip():
            failures.append(f"row {y} was {before[y]!r}, is {after[y]!r}")
    if emulator.screen.cursor.x >= columns:
        failures.append(f"the cursor is outside the window, at column {emulator.screen.cursor.x}")
    return failures


def main():
    program = sys.argv[1]
    show_screens = "--show" in sys.argv[2:]
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(HANG_GUARD_SECONDS)
    emulator = Emulator(program)
    failures = []
    try:
        emulator.wait_for(lambda e: any("Please press any key to continue..." in row for row in e.rows()))
        emulator.type("k")
        emulator.wait_for(lambda e: cursor_row(e) == PROMPT.rstrip())
        emulator.type("150")
        emulator.wait_for(lambda e: cursor_row(e).endswith("grains: 150"))
        for columns in (15, 40, 80):
            failures += [f"at {columns} columns: {failure}" for failure in
                         check_resize(emulator, columns, PROMPT, "150", show_screens)]
        # The row still edits and enters at the width of now.
        emulator.type(" 3000\r")
        emulator.wait_for(lambda e: any("varment bullet is  303.75 pounds." in row for row in e.rows()))
        emulator.wait_for(lambda e: "(y or n)?" in cursor_row(e))
        for columns in (20, 80):
            failures += [f"at the question, {columns} columns: {failure}" for failure in
                         check_resize(emulator, columns, QUESTION, "", show_screens)]
        if cursor_row(emulator) != QUESTION.rstrip() or emulator.screen.cursor.x != len(QUESTION):
            failures.append(f"back at 80 columns the question is {cursor_row(emulator)!r}, "
                            f"the cursor at column {emulator.screen.cursor.x}")
        emulator.type("n")
        _, status = os.waitpid(emulator.child, 0)
        emulator.child_status = status
        if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
            failures.append(f"the program ended with wait status {status}")
    except Hang:
        failures.append("the program hung or ended early; the screen:\n" + "\n".join(emulator.rows()))
    finally:
        signal.alarm(0)
        if not hasattr(emulator, "child_status"):
            emulator.close()
        else:
            os.close(emulator.master)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
