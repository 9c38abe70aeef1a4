#!/bin/sh
# SPDX-License-Identifier: MIT
# wine_start_retry_test.sh WRAPPER: the wrapper starts a command again only
# after a start that failed as wine's does (status 1 under 20 ms, no byte
# written), up to three times, and passes every other ending on as it was.
wrapper=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failures=0
# expect RETRIES STATUS COMMAND: the wrapper ran COMMAND again RETRIES times and ended with STATUS.
expect() {
  retries=$1 status=$2
  shift 2
  : > "$log"
  "$wrapper" "$log" sh -c "$1" > /dev/null 2>&1
  got=$?
  lines=$(wc -l < "$log")
  if [ "$got" -ne "$status" ] || [ "$lines" -ne "$retries" ]; then
    echo "'$1': status $got after $lines retries, expected $status after $retries"
    failures=$((failures + 1))
  fi
}
expect 3 1 'exit 1'
expect 0 1 'printf x; exit 1'
expect 0 1 'printf x >&2; exit 1'
expect 0 1 'sleep 0.1; exit 1'
expect 0 2 'exit 2'
expect 0 0 'exit 0'
# Made again, it runs as at the first start: a marker left by the first.
marker=$(mktemp -u)
expect 1 0 "if [ -e $marker ]; then rm $marker; exit 0; else touch $marker; exit 1; fi"
[ "$failures" -eq 0 ]
