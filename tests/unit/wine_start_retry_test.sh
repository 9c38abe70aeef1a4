#!/bin/sh
# SPDX-License-Identifier: MIT
# wine_start_retry_test.sh WRAPPER: the wrapper starts a command again only
# after a start that failed as wine's does (status 1, no byte written), up to
# three times, however long it took, and passes every other ending on as it
# was, its output once.
wrapper=$1
log=$(mktemp)
out=$(mktemp)
marker=$(mktemp -u)
trap 'rm -f "$log" "$out" "$marker"' EXIT
failures=0
# expect RETRIES STATUS OUTPUT COMMAND: the wrapper ran COMMAND again RETRIES
# times and ended with STATUS, its standard output and error together OUTPUT.
expect() {
  retries=$1 status=$2 output=$3
  shift 3
  : > "$log"
  "$wrapper" "$log" sh -c "$1" > "$out" 2>&1
  got=$?
  lines=$(wc -l < "$log")
  written=$(cat "$out")
  if [ "$got" -ne "$status" ] || [ "$lines" -ne "$retries" ] || [ "$written" != "$output" ]; then
    echo "'$1': status $got after $lines retries, '$written' written;" \
      "expected $status after $retries, '$output' written"
    failures=$((failures + 1))
  fi
}
expect 3 1 '' 'exit 1'
# The silence tells a failed start, not the time it took.
expect 3 1 '' 'sleep 0.1; exit 1'
expect 0 1 x 'printf x; exit 1'
expect 0 1 x 'printf x >&2; exit 1'
expect 0 2 '' 'exit 2'
expect 0 0 '' 'exit 0'
expect 0 0 'out
err' 'echo err >&2; echo out'
# Made again, it runs as at the first start (a marker left by the first), and
# its output is passed on once.
expect 1 0 again "if [ -e $marker ]; then rm $marker; echo again; exit 0; else touch $marker; exit 1; fi"
[ "$failures" -eq 0 ]
