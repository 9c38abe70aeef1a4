#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the figures of docs/performance.md from the benchmark's own output.

Runs build/bin/pipe_benchmark (pinned to one processor with taskset where it
is installed), or takes an output saved before (--output FILE), and puts it
between the document's two markers: the summary table first, then the whole
output, with the command, the compiler, the processors and the stripped
sizes of the programs beside the benchmark. Nothing else of the document is
touched.

    tools/write_performance_doc.py --benchmark build/bin/pipe_benchmark --doc docs/performance.md
    cmake --build --preset default --target performance_doc
"""
import argparse
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

BEGIN = "<!-- figures written by tools/write_performance_doc.py: begin -->"
END = "<!-- figures written by tools/write_performance_doc.py: end -->"


def stripped_size(program):
    """The stripped size of `program` in bytes, or None without strip."""
    if shutil.which("strip") is None or not os.path.exists(program):
        return None
    with tempfile.TemporaryDirectory() as folder:
        stripped = os.path.join(folder, "stripped")
        subprocess.run(["strip", "-o", stripped, program], check=True)
        return os.path.getsize(stripped)


def figures(output, command, compiler, programs):
    summary_at = output.find("Summary:\n")
    summary = output[summary_at + len("Summary:\n"):] if summary_at >= 0 else ""
    lines = [
        BEGIN,
        "",
        f"Made on {datetime.date.today().isoformat()} with {compiler or 'the default compiler'}, "
        f"{os.cpu_count()} processors, by `{command}`.",
        "",
        summary.strip(),
        "",
    ]
    sizes = [(os.path.basename(p), stripped_size(p)) for p in programs]
    if all(size is not None for _, size in sizes):
        lines += ["Stripped: " + ", ".join(f"{name} {size:,} bytes" for name, size in sizes) + ".", ""]
    lines += ["The benchmark's output:", "", "```", output.rstrip(), "```", "", END]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--benchmark", required=True)
    parser.add_argument("--doc", required=True)
    parser.add_argument("--output", help="an output of the benchmark saved before")
    parser.add_argument("--compiler", default="")
    parser.add_argument("arguments", nargs="*", help="the benchmark's: passes, rounds, spreadsheet rows")
    options = parser.parse_args()

    command = [options.benchmark] + options.arguments
    if shutil.which("taskset") is not None:
        command = ["taskset", "-c", "0"] + command
    if options.output:
        with open(options.output, encoding="utf-8") as saved:
            output = saved.read()
    else:
        output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    shown = " ".join(["taskset -c 0"] if command[0] == "taskset" else [])
    shown = (shown + " " if shown else "") + " ".join(
        [os.path.relpath(options.benchmark)] + options.arguments)
    folder = os.path.dirname(options.benchmark)
    programs = [os.path.join(folder, name) for name in ("game_weight", "powder_charge")]

    with open(options.doc, encoding="utf-8") as doc:
        text = doc.read()
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < begin:
        sys.exit(f"{options.doc}: the markers of the figures are missing")
    text = text[:begin] + figures(output, shown, options.compiler, programs) + text[end + len(END):]
    with open(options.doc, "w", encoding="utf-8") as doc:
        doc.write(text)


if __name__ == "__main__":
    main()
