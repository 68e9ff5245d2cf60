#!/usr/bin/env bash
# Stress runs of irtc (not timed tests): a 1 GiB source of mixed text and tokens, 200,000 labels
# and 10,000 include and copy directives. Each must complete; the script prints the time and
# the peak memory of each, and checks that peak memory does not grow with the input.
#   bench/stress.sh [SIZE]   (default 1G; any size gen_inputs takes)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SIZE=${1:-1G}
DIR=${IRTL_BENCH_DIR:-/tmp/irtl-bench}/stress
cd "$ROOT"
cmake --preset release >/dev/null && cmake --build --preset release --target irtc >/dev/null
cmake --preset bench >/dev/null && cmake --build --preset bench --target gen_inputs >/dev/null
IRTC=$ROOT/build/release/bin/irtc
GEN=$ROOT/build/bench/bench/gen_inputs
rm -rf "$DIR" && mkdir -p "$DIR/includes"
trap 'rm -rf "$DIR"' EXIT

run() {  # label, then the command; prints seconds and peak KiB, fails on a non-zero exit
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$DIR/time" "$@" 2>"$DIR/stderr" >/dev/null
  read -r seconds kib <"$DIR/time"
  tail -c 27 "$DIR/stderr" | grep -q 'Compilation completed.' || {
    echo "$label: did not complete" >&2
    exit 1
  }
  printf '%-34s %8s s %8s KiB peak\n' "$label" "$seconds" "$kib"
  echo "$kib" >"$DIR/$label.kib"
}

"$GEN" tokens 1M "$DIR/small.irt"
"$GEN" tokens "$SIZE" "$DIR/big.irt"
run "tokens-1M" "$IRTC" "$DIR/small.irt" "$DIR/out.bin"
run "tokens-$SIZE" "$IRTC" "$DIR/big.irt" "$DIR/out.bin"
rm -f "$DIR/big.irt" "$DIR/out.bin"
"$GEN" labels 200000 "$DIR/labels.irt"
run "labels-200000" "$IRTC" "$DIR/labels.irt" "$DIR/out.bin"
"$GEN" includes 10000 "$DIR/includes"
(cd "$DIR/includes" && run "includes-10000" "$IRTC" main.irt out.bin)

small=$(cat "$DIR/tokens-1M.kib")
big=$(cat "$DIR/tokens-$SIZE.kib")
if [ $((big - small)) -gt 512 ]; then
  echo "peak memory grew with the input: $small KiB at 1 MiB, $big KiB at $SIZE" >&2
  exit 1
fi
echo "peak memory independent of the input size: $small KiB at 1 MiB, $big KiB at $SIZE"
