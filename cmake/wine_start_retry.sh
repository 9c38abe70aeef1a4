#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wine_start_retry.sh LOG COMMAND...: runs COMMAND (wine and a test program, as
# ctest's emulator) and runs it again, up to three times, where it failed the
# way wine's start fails about once in 4,000, before any program code runs:
# status 1 within 20 ms and no byte on either stream. Any other ending
# stands. Each retry is a line of LOG; the output is passed on once the
# command has ended, standard output first.
set -u
log=$1
shift
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
microseconds() { local now=${EPOCHREALTIME//[.,]/}; echo "${now#0}"; }
for attempt in 1 2 3 4; do
  started=$(microseconds)
  "$@" > "$out" 2> "$err"
  status=$?
  took=$(($(microseconds) - started))
  if ((attempt < 4 && status == 1 && took < 20000)) && [[ ! -s $out && ! -s $err ]]; then
    echo "$*" >> "$log"
    continue
  fi
  break
done
cat "$out"
cat "$err" >&2
exit "$status"
