#!/usr/bin/env bash
# Builds the fuzz preset and runs every harness (each fuzz/NAME_fuzzer.cc) for a bounded time
# over a scratch copy of its committed seed corpus (fuzz/corpus/NAME, when there is one). Any crash, leak, undefined behaviour or failed check fails the run.
#   fuzz/run.sh [SECONDS_PER_HARNESS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for source in fuzz/*_fuzzer.cc; do
  harness=$(basename "$source" _fuzzer.cc)
  mkdir -p "$work/$harness"
  [ -d "fuzz/corpus/$harness" ] && cp -r "fuzz/corpus/$harness/." "$work/$harness/"
  echo "== ${harness}_fuzzer for ${seconds}s"
  if ! (cd "$work" && "$OLDPWD/build/fuzz/fuzz/${harness}_fuzzer" -max_total_time="$seconds" \
        -max_len=16384 -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work/$harness" 2>"$work/$harness.log"); then
    status=1
    tail -n 60 "$work/$harness.log"
    # Keep what reproduces the finding where it can be picked up.
    mkdir -p build/fuzz/findings
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* build/fuzz/findings/ 2>/dev/null || true
  else
    grep -E 'stat::(number_of_executed_units|average_exec_per_sec)' "$work/$harness.log" || true
  fi
done
exit $status
