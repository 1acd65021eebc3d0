#!/usr/bin/env bash
# Runs each fuzz target for a bounded number of inputs with its seed corpus and dictionary, and
# prints one line of figures per target. Exits 1 when any target found something: its reproducer
# is in fuzz/findings/<target>/ and its log in <build>/fuzz-logs/<target>.log (-scenes.log for
# a run with the level scenes).
#   run.sh BUILD_DIR TARGET...        (targets: content scenario remote_config stored_values)
# FUZZ_RUNS (inputs, default 1000000), FUZZ_TIME (seconds at most, default 3600) and FUZZ_ARGS
# (more libFuzzer options) tune a run; SLOTSORT_FUZZ_SCENES passes on to the
# targets (see fuzz/README.md).
set -uo pipefail

build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
runs=${FUZZ_RUNS:-1000000}
time=${FUZZ_TIME:-3600}
logs=$build/fuzz-logs
# The targets' scratch folders, removed at the end even when a target stopped on a finding.
tmp_base=/dev/shm
[ -d "$tmp_base" ] && [ -w "$tmp_base" ] || tmp_base=${TMPDIR:-/tmp}
SLOTSORT_FUZZ_TMP=$(mktemp -d "$tmp_base/slotsort-fuzz-run.XXXXXX")
export SLOTSORT_FUZZ_TMP
trap 'rm -rf "$SLOTSORT_FUZZ_TMP"' EXIT
# A sanitizer report names where it happened.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
mkdir -p "$logs"

failed=()
for t in "$@"; do
  bin=$build/fuzz/fuzz_$t
  if [ ! -x "$bin" ]; then
    echo "fuzz: no target $t (built: $(ls "$build/fuzz" 2>/dev/null | grep '^fuzz_' | tr '\n' ' '))" >&2
    exit 2
  fi
  corpus=$build/fuzz-corpus/$t
  findings=$here/findings/$t
  mkdir -p "$corpus" "$findings"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  log=$logs/$t.log
  [ "${SLOTSORT_FUZZ_SCENES:-0}" = 1 ] && log=$logs/$t-scenes.log
  # New inputs go to the build's corpus; the committed seeds stay as they are.
  # shellcheck disable=SC2086
  "$bin" -runs="$runs" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" ${FUZZ_ARGS:-} \
    "$corpus" "$here/corpus/$t" >"$log" 2>&1
  status=$?
  # The last status line ("#N<tab>DONE cov: ... ft: ... corp: n/size ...") and the final stats.
  cov=$(grep -E '^#[0-9]+[[:space:]].* cov: ' "$log" | tail -1 |
    sed -nE 's/.* cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+)\/([^ ]+) .*/cov \1, features \2, corpus \3 (\4)/p')
  figure() { sed -nE "s/^stat::$1: *([0-9]+).*/\1/p" "$log" | tail -1; }
  inputs=$(figure number_of_executed_units)
  speed=$(figure average_exec_per_sec)
  rss=$(figure peak_rss_mb)
  secs=$(sed -nE 's/^Done [0-9]+ runs in ([0-9]+) second.*/\1/p' "$log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "fuzz $t: ${inputs:-?} inputs in ${secs:-?} s (${speed:-?}/s), $cov, peak ${rss:-?} MB, no findings"
  else
    echo "fuzz $t: FINDING after ${inputs:-?} inputs: $(grep -m1 -E 'ERROR: |runtime error|terminate called|what\(\)' "$log")" >&2
    grep -E 'Test unit written|artifact_prefix' "$log" | tail -1 >&2
    echo "  log: $log" >&2
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: findings in ${failed[*]}" >&2; exit 1; }
