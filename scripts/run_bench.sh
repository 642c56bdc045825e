#!/usr/bin/env bash
# Runs every benchmark program and ends with the FIGURE lines they printed.
set -uo pipefail
dir=${1:-build/release}
log=$(mktemp)
status=0
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" 2>&1 | tee -a "$log" || status=1
done
echo
echo "== figures"
grep '^FIGURE ' "$log" || true
rm -f "$log"
exit $status
