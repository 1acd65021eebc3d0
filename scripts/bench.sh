#!/usr/bin/env bash
# Runs every benchmark program of the build, prints its figures, and fails when a program fails
# or any of its benchmarks reports an error (a set-up that did not hold).
set -euo pipefail
build_dir=${1:-build}
check="$(cd "$(dirname "$0")/.." && pwd)/bench/smoke.cmake"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
for b in "$build_dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true --benchmark_out="$report" --benchmark_out_format=json \
    || status=1
  cmake -DOUT="$report" -P "$check" >/dev/null || status=1
done
exit $status
