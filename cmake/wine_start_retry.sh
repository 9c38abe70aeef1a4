#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wine_start_retry.sh LOG COMMAND...: runs COMMAND (wine and a test program, as
# ctest's emulator) and runs it again, up to three times, where it failed the
# way wine's start fails about once in 4,000, before any program code runs:
# status 1 and no byte on either stream. A test program that started has
# written first (GoogleTest's main a line before anything else), so the
# silence alone tells such a start, however long the loaded machine took
# over it. Any other ending stands. Each retry is a line of LOG; the output
# is passed on once the command has ended, standard output first.
set -u
log=$1
shift
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3 4; do
  "$@" > "$out" 2> "$err"
  status=$?
  if ((attempt < 4 && status == 1)) && [[ ! -s $out && ! -s $err ]]; then
    echo "$*" >> "$log"
    continue
  fi
  break
done
cat "$out"
cat "$err" >&2
exit "$status"
