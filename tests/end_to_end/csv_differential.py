# SPDX-License-Identifier: MIT
"""Csv files written by Python's csv module, read by `game_weight --batch`.

Seeded random loads, with names and notes holding delimiters, quotes, line
breaks, a leading '#' and non-ASCII letters, are written in each of the
module's dialects and quoting rules, and with ';' and decimal commas as
European spreadsheets write them. Each file is read by the program as json,
and every kept cell and every entry is compared with what Python's csv
reader reads back from the same file: the cells as text (line ends as LF,
as the program keeps them), the entries as the single-precision values.

Usage: csv_differential.py GAME_WEIGHT_COMMAND...
"""

import csv
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

SEED = 20270102
ROWS = 25
PIECES = ["308 Win", "a, b", "x;y", 'say "hi"', "two\nlines", "crlf\r\nend", "#2 Sierra", "Jagd é",
          "日本", "tab\there", "'single'", "50%", "=1+2", "sep=;", "", "150", "-", "a  b"]


def text_cell(rng):
    """A cell of one to three pieces, never with blanks at its ends."""
    return " ".join(rng.choice(PIECES) for _ in range(rng.randint(1, 3))).strip(" \t")


def decimal_text(rng, low, high, decimals):
    value = round(rng.uniform(low, high), rng.randint(0, decimals))
    return f"{value:.{decimals}f}".rstrip("0").rstrip(".")


def float32(text):
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def normalised(cell):
    return cell.replace("\r\n", "\n").replace("\r", "\n")


def write_file(path, rng, writer_options, decimal_comma, numbers_as_floats):
    header = [rng.choice(["name", "Load"]), "notes", rng.choice(["weight", "Weight (gr)", "weight_gr"]),
              rng.choice(["velocity", "Velocity (ft/s)", "velocity_fps"])]
    with open(path, "w", newline="", encoding="utf-8") as file:
        writer = csv.writer(file, **writer_options)
        writer.writerow(header)
        for number in range(len(PIECES) + ROWS):
            # Each piece alone first in a row of its own, then cells at random.
            name = PIECES[number] if number < len(PIECES) else text_cell(rng)
            weight = decimal_text(rng, 40, 600, 2)
            velocity = decimal_text(rng, 500, 4000, 1)
            if decimal_comma:
                weight, velocity = weight.replace(".", ","), velocity.replace(".", ",")
            entries = [float(weight), float(velocity)] if numbers_as_floats else [weight, velocity]
            writer.writerow([name, text_cell(rng)] + entries)


def read_back(path, reader_options, decimal_comma):
    with open(path, newline="", encoding="utf-8") as file:
        rows = list(csv.reader(file, **reader_options))
    header, body = rows[0], rows[1:]
    expected = []
    for row in body:
        weight, velocity = (v.replace(",", ".") if decimal_comma else v for v in row[2:4])
        expected.append({"kept": [normalised(row[0]), normalised(row[1])],
                         "weight": float32(weight), "velocity": float32(velocity)})
    return header, expected


def check_file(program, folder, name, rng, writer_options, decimal_comma=False, numbers_as_floats=False):
    path = os.path.join(folder, name + ".csv")
    write_file(path, rng, writer_options, decimal_comma, numbers_as_floats)
    reader_options = {k: v for k, v in writer_options.items() if k != "lineterminator"}
    header, expected = read_back(path, reader_options, decimal_comma)
    run = subprocess.run(program + ["--batch", "--format=json", path], capture_output=True, timeout=30)
    faults = []
    if run.returncode != 0 or run.stderr:
        faults.append(f"status {run.returncode}, errors {run.stderr.decode(errors='replace')!r}")
    lines = run.stdout.decode("utf-8").splitlines()
    if len(lines) != len(expected):
        faults.append(f"{len(lines)} rows for {len(expected)}")
    for number, (line, want) in enumerate(zip(lines, expected), start=2):
        got = json.loads(line)
        kept = [got.get(header[0]), got.get(header[1])]
        if kept != want["kept"]:
            faults.append(f"row {number}: kept {kept!r}, Python reads {want['kept']!r}")
        for key, entry in (("weight_gr", "weight"), ("velocity_fps", "velocity")):
            if key not in got or float32(got[key]) != want[entry]:
                faults.append(f"row {number}: {key} {got.get(key)!r}, Python reads {want[entry]!r}")
    return [f"{name}: {fault}" for fault in faults[:5]]


def main():
    # The command may come as one argument of words (an emulator and the program).
    program = sys.argv[1].split() if len(sys.argv) == 2 else sys.argv[1:]
    if not program:
        print("usage: csv_differential.py GAME_WEIGHT_COMMAND...", file=sys.stderr)
        return 2
    rng = random.Random(SEED)
    folder = tempfile.mkdtemp(prefix="csv_differential_")
    faults = []
    checked = 0
    try:
        quotings = {"minimal": csv.QUOTE_MINIMAL, "all": csv.QUOTE_ALL, "nonnumeric": csv.QUOTE_NONNUMERIC}
        for dialect in ("excel", "excel-tab", "unix"):
            for quoting_name, quoting in quotings.items():
                name = f"{dialect}_{quoting_name}"
                options = {"dialect": dialect, "quoting": quoting}
                faults += check_file(program, folder, name, rng, options,
                                     numbers_as_floats=quoting == csv.QUOTE_NONNUMERIC)
                checked += 1
        for quoting_name, quoting in quotings.items():
            options = {"delimiter": ";", "quoting": quoting, "lineterminator": "\r\n"}
            faults += check_file(program, folder, f"semicolon_{quoting_name}", rng, options, decimal_comma=True)
            checked += 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for fault in faults:
        print(fault)
    failed = len({fault.split(":")[0] for fault in faults})
    print(f"{checked - failed} passed, {failed} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
