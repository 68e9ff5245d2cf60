#!/usr/bin/env bash
# Builds the fuzz preset and runs every harness (each fuzz/NAME_fuzzer.cc) for a bounded time
# over a scratch copy of its committed seed corpus (fuzz/corpus/NAME, when there is one), as
# many at once as there are cores. Any crash, leak, undefined behaviour or failed check fails the run.
#   fuzz/run.sh [SECONDS_PER_HARNESS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$PWD
# Each harness fuzzes on one core for its time, so as many run at once as there are cores, each
# from a folder of its own (where what it finds is written), its log apart.
jobs=$(nproc)
fuzz_one() {
  local harness=$1
  mkdir -p "$work/$harness" "$work/$harness.found"
  [ -d "fuzz/corpus/$harness" ] && cp -r "fuzz/corpus/$harness/." "$work/$harness/"
  cd "$work/$harness.found" && "$root/build/fuzz/fuzz/${harness}_fuzzer" \
    -max_total_time="$seconds" -max_len=16384 -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/$harness" 2>"$work/$harness.log"
}
harnesses=()
for source in fuzz/*_fuzzer.cc; do harnesses+=("$(basename "$source" _fuzzer.cc)"); done
pids=()
results=()
for i in "${!harnesses[@]}"; do
  if [ "$i" -ge "$jobs" ]; then
    results[i - jobs]=0
    wait "${pids[i - jobs]}" || results[i - jobs]=$?
  fi
  fuzz_one "${harnesses[i]}" &
  pids[i]=$!
done
for i in "${!harnesses[@]}"; do
  if [ -z "${results[i]:-}" ]; then
    results[i]=0
    wait "${pids[i]}" || results[i]=$?
  fi
done

status=0
for i in "${!harnesses[@]}"; do
  harness=${harnesses[i]}
  echo "== ${harness}_fuzzer for ${seconds}s"
  if [ "${results[i]}" -ne 0 ]; then
    status=1
    tail -n 60 "$work/$harness.log"
    # Keep what reproduces the finding where it can be picked up.
    mkdir -p build/fuzz/findings
    cp "$work/$harness.found"/crash-* "$work/$harness.found"/leak-* \
      "$work/$harness.found"/timeout-* build/fuzz/findings/ 2>/dev/null || true
  else
    grep -E 'stat::(number_of_executed_units|average_exec_per_sec)' "$work/$harness.log" || true
  fi
done
exit $status
