#!/usr/bin/env bash
# Whole-program benchmarks of irtc and bin2irtl, of irtlview's pictures, web page, pages and
# animated pictures, and of irtlcheck and irtl-lsp at scale, each timed beside a reference
# program in the same run (bench/timing.py: the commands alternate, round after round, and the fastest run of
# each counts), plus peak memory. The timed files live on a RAM-backed file system where there is
# one, so that the disk's write-back stays out of the figures.
# Run from anywhere: bench/run.sh [--quick] [--keep] [--micro]
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bench/run.sh [--quick] [--keep] [--micro]
  --quick  16 MiB inputs instead of 64 MiB, 256 MiB instead of 1 GiB, fewer runs
  --keep   keep the generated inputs and outputs (they are removed by default)
  --micro  also build and run the in-process micro-benchmarks (irtl_benchmarks)
Scratch directory: ${IRTL_BENCH_DIR:-/dev/shm/irtl-bench, or /tmp/irtl-bench without /dev/shm};
the table is also written to results.md there. The peak-memory case's big files go to
${IRTL_BENCH_BIG_DIR:-/tmp/irtl-bench-big}.
EOF
}

quick=0
keep=0
micro=0
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    --keep) keep=1 ;;
    --micro) micro=1 ;;
    -h | --help)
      usage
      exit 0
      ;;
    *)
      usage >&2
      exit 2
      ;;
  esac
done

ROOT=$(cd "$(dirname "$0")/.." && pwd)
# A RAM-backed file system where there is one: on a disk the same ratios move by 2x from run to
# run with the write-back of the outputs.
if [ -z "${IRTL_BENCH_DIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  DIR=/dev/shm/irtl-bench
else
  DIR=${IRTL_BENCH_DIR:-/tmp/irtl-bench}
fi
BIG_DIR=${IRTL_BENCH_BIG_DIR:-/tmp/irtl-bench-big}
if [ $quick -eq 1 ]; then
  MID_MIB=16 BIG_MIB=256 RUNS=3 WARMUP=1
else
  MID_MIB=64 BIG_MIB=1024 RUNS=7 WARMUP=1
fi
LABEL_COUNTS=(1000 100000 1000000)
ART_ROWS=(50 1000)  # the ANSI art of the picture cases: a screenful and a long piece
PAGES=3000          # the pauses of the paging case
DIRECTIVES=10000
# Rows of the generated ANSI art that ans2irtl converts for case 10 (about 15 MB of source); its
# copies make the input of MID_MIB MiB or a little more.
ANSI_ROWS=60000
RSS_RUNS=3

# Results go to DIR, the inputs and outputs to DIR/work (removed at the end unless --keep).
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
WORK=$DIR/work
mkdir -p "$WORK"
rm -f "$DIR"/case*.json "$DIR"/case*.log "$DIR"/case*.txt "$DIR"/rss.txt "$DIR"/meta.txt "$DIR"/results.md \
  "$DIR"/build.log "$DIR"/micro.txt
cd "$WORK"

cleanup() {
  if [ $keep -eq 0 ]; then
    cd /
    rm -rf "$WORK" "$BIG_DIR"
  fi
}
trap cleanup EXIT

# Removes inputs and outputs once a case is done with them, unless --keep.
drop() { [ $keep -eq 1 ] || rm -rf "$@"; }
meta() { printf '%s=%s\n' "$1" "$2" >>"$DIR/meta.txt"; }
say() { printf '== %s\n' "$*"; }

# Free MiB on the file system of the scratch directory (df, POSIX output format).
free_mib() {
  df -Pk "$DIR" | {
    read -r _
    read -r _ _ _ avail _
    echo $((avail / 1024))
  }
}

# --- Build -----------------------------------------------------------------------------------
say "building irtc, bin2irtl, irtlview, ans2irtl, irtlcheck, irtl-lsp (release preset) and gen_inputs (bench preset)"
if ! (cd "$ROOT" &&
  cmake --preset release &&
  cmake --build --preset release --target irtc bin2irtl irtlview ans2irtl irtlcheck irtl-lsp &&
  cmake --preset bench &&
  cmake --build --preset bench --target gen_inputs io_floor) >"$DIR/build.log" 2>&1; then
  tail -n 40 "$DIR/build.log" >&2
  echo "build failed (log: $DIR/build.log)" >&2
  exit 1
fi
IRTC=$ROOT/build/release/bin/irtc
BIN2IRTL=$ROOT/build/release/bin/bin2irtl
IRTLVIEW=$ROOT/build/release/bin/irtlview
ANS2IRTL=$ROOT/build/release/bin/ans2irtl
IRTLCHECK=$ROOT/build/release/bin/irtlcheck
IRTL_LSP=$ROOT/build/release/bin/irtl-lsp
GEN=$ROOT/build/bench/bench/gen_inputs
Q_FLOOR=$(printf '%q' "$ROOT/build/bench/bench/io_floor")
Q_IRTC=$(printf '%q' "$IRTC")
Q_BIN2IRTL=$(printf '%q' "$BIN2IRTL")
Q_IRTLVIEW=$(printf '%q' "$IRTLVIEW")
Q_IRTLCHECK=$(printf '%q' "$IRTLCHECK")

# --- Tools -----------------------------------------------------------------------------------
have_time=1
if [ ! -x /usr/bin/time ]; then
  have_time=0
  echo "note: /usr/bin/time is missing: peak memory is not measured" >&2
fi

# --- Facts about this run --------------------------------------------------------------------
meta mode "$([ $quick -eq 1 ] && echo quick || echo full)"
meta mid_mib "$MID_MIB"
meta runs "$RUNS"
meta warmup "$WARMUP"
meta nproc "$(nproc)"
meta cpu "$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
meta kernel "$(uname -sr)"
meta filesystem "$(df -PT "$DIR" | awk 'NR == 2 { print $2 }') ($DIR)"
meta date "$(date -u '+%Y-%m-%d %H:%M UTC')"
if rev=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null); then
  if [ -n "$(GIT_OPTIONAL_LOCKS=0 git -C "$ROOT" status --porcelain 2>/dev/null)" ]; then
    rev="$rev (with uncommitted changes)"
  fi
  meta commit "$rev"
fi

need=$(((keep ? 30 : 22) * MID_MIB + 256))
have=$(free_mib)
if [ "$have" -lt "$need" ]; then
  echo "not enough disk space in $DIR: $have MiB free, about $need MiB needed" >&2
  exit 1
fi

# Times the given commands side by side into NAME.json (missing when a command failed). The
# commands run without a shell; a last word ">FILE" sends the standard output to FILE. ROUNDS, when
# set, takes the place of RUNS.
bench() {
  local name=$1
  shift
  if ! python3 "$ROOT/bench/timing.py" "$DIR/$name.json" "${ROUNDS:-$RUNS}" "$WARMUP" "$@" \
    >"$DIR/$name.log" 2>&1; then
    rm -f "$DIR/$name.json"
    echo "   failed; see $DIR/$name.log" >&2
    tail -n 5 "$DIR/$name.log" >&2
  fi
}

# Checks that irtc compiles SOURCE without a warning (in the current directory).
check_compiles() {
  local log
  if ! log=$("$IRTC" "$1" out.check 2>&1); then
    echo "   irtc failed on $1:" >&2
    echo "$log" | tail -n 3 >&2
    return 1
  fi
  if echo "$log" | grep -qi warning; then
    echo "   note: irtc warns on $1" >&2
  fi
  rm -f out.check
}

# --- Translator state ------------------------------------------------------------------------
"$GEN" random 1M probe.bin
translator=ready
if ! "$BIN2IRTL" probe.bin probe.irt >/dev/null 2>&1 || [ ! -s probe.irt ]; then
  translator=pending
  echo "note: bin2irtl produces no output yet: its cases are pending" >&2
else
  "$IRTC" probe.irt probe.out >/dev/null 2>&1 || true
  if cmp -s probe.bin probe.out; then meta round_trip ok; else meta round_trip differs; fi
fi
meta translator "$translator"
rm -f probe.bin probe.irt probe.out

# --- 1 and 2: compiler throughput beside cat -------------------------------------------------
say "case 1: irtc on ${MID_MIB} MiB of display art, beside cat"
"$GEN" art "${MID_MIB}M" art.irt
if check_compiles art.irt; then
  # Beside cat, the floor that irtc's own system calls set: the input read twice and its output
  # written in blocks of 32 KiB (a named output that is a regular file), with nothing between.
  "$IRTC" art.irt out.bin >/dev/null 2>&1
  bench case1 "$Q_IRTC art.irt out.bin" "cat art.irt >out2.bin" \
    "$Q_FLOOR art.irt out3.bin $(wc -c <out.bin)"
fi
drop art.irt out.bin out2.bin out3.bin

say "case 2: irtc on ${MID_MIB} MiB of token-dense source, beside cat"
"$GEN" tokens "${MID_MIB}M" tokens.irt
if check_compiles tokens.irt; then
  bench case2 "$Q_IRTC tokens.irt out.bin" "cat tokens.irt >out2.bin"
fi
drop tokens.irt out.bin out2.bin

# --- 3: labels -------------------------------------------------------------------------------
# Names of 2 to 8 bytes (case3), which stand beside their values in the label table, and of 14
# to 17 bytes (case3long), which stand apart.
"$GEN" empty empty.irt
meta label_counts "${LABEL_COUNTS[*]}"
for kind in labels longlabels; do
  name=case3
  [ $kind = longlabels ] && name=case3long
  say "case 3: irtc on ${LABEL_COUNTS[*]} $kind, beside the empty source"
  # The largest first and the empty source last in each round: a run right after the largest
  # one pays for the memory it gives back.
  commands=()
  compiled=1
  for n in "${LABEL_COUNTS[@]}"; do
    "$GEN" "$kind" "$n" "labels$n.irt"
    check_compiles "labels$n.irt" || compiled=0
    commands=("$Q_IRTC labels$n.irt out.bin" "${commands[@]}")
  done
  commands+=("$Q_IRTC empty.irt out.bin")
  if [ $compiled -eq 1 ]; then bench "$name" "${commands[@]}"; fi
  drop labels*.irt out.bin
done

# --- 4: include and copy directives ----------------------------------------------------------
say "case 4: irtc on $DIRECTIVES include and copy directives, beside cat of the same files"
"$GEN" includes "$DIRECTIVES" inc
meta directives "$DIRECTIVES"
# The reference reads main.irt and every file its directives name, in the same order
# (directive i names file (i/2) mod 100: sK.irt for even i, cK.bin for odd i).
{
  printf 'cat main.irt'
  for ((i = 0; i < DIRECTIVES; i++)); do
    k=$(((i / 2) % 100))
    if ((i % 2 == 0)); then printf ' s%d.irt' "$k"; else printf ' c%d.bin' "$k"; fi
  done
  printf ' >out2.bin\n'
} >inc/cat_all.txt
(
  cd inc
  if check_compiles main.irt; then
    bench case4 "$Q_IRTC main.irt out.bin" "$(cat cat_all.txt)"
  fi
)
drop inc

# --- 10: converted ANSI art beside cat ------------------------------------------------------
# What sysops compile most: ANSI art that ans2irtl has turned into source, with a colour phrase
# every few bytes. Generated art of ANSI_ROWS rows is converted once and its copies make the
# input.
say "case 10: irtc on about ${MID_MIB} MiB of ANSI art converted by ans2irtl, beside cat"
"$GEN" denseansi "$ANSI_ROWS" art.ans
if "$ANS2IRTL" art.ans piece.irt >ans2irtl.log 2>&1; then
  copies=$(((MID_MIB * 1048576 + $(wc -c <piece.irt) - 1) / $(wc -c <piece.irt)))
  : >converted.irt
  for ((i = 0; i < copies; i++)); do cat piece.irt >>converted.irt; done
  meta converted_mib "$(($(wc -c <converted.irt) / 1048576))"
  meta converted_tokens "$(tr -cd '[' <converted.irt | wc -c)"
  if check_compiles converted.irt; then
    bench case10 "$Q_IRTC converted.irt out.bin" "cat converted.irt >out2.bin"
  fi
else
  echo "   ans2irtl failed:" >&2
  tail -n 3 ans2irtl.log >&2
fi
drop art.ans piece.irt converted.irt ans2irtl.log out.bin out2.bin

# --- 5: translator beside writing its output ------------------------------------------------
# bin2irtl writes about 5.13 bytes per input byte: the floor is writing those bytes, which dd
# does here from a copy of the translation, in 1 MiB blocks.
if [ $translator = ready ]; then
  say "case 5: bin2irtl on ${MID_MIB} MiB of random bytes, beside dd of its output"
  "$GEN" random "${MID_MIB}M" random.bin
  "$BIN2IRTL" random.bin translation.irt >/dev/null
  bench case5 "$Q_BIN2IRTL random.bin out.irt" \
    "dd if=translation.irt of=out2.irt bs=1M status=none"
  drop random.bin translation.irt out.irt out2.irt
else
  say "case 5: pending (bin2irtl produces no output yet)"
fi

# --- 6: peak memory --------------------------------------------------------------------------
# Appends "NAME KiB KiB KiB" (max RSS of each run) to rss.txt, or "NAME failed". RSS_OK, when
# set, is the highest exit status that counts as a run (irtlcheck ends with 1 on warnings).
rss() {
  local name=$1 values="" i status
  shift
  for ((i = 0; i < RSS_RUNS; i++)); do
    status=0
    /usr/bin/time -f %M -o rss.tmp "$@" >/dev/null 2>&1 || status=$?
    if [ "$status" -gt "${RSS_OK:-0}" ]; then
      echo "$name failed" >>"$DIR/rss.txt"
      rm -f rss.tmp
      return 0
    fi
    values="$values $(tail -n 1 rss.tmp)"
  done
  rm -f rss.tmp
  echo "$name$values" >>"$DIR/rss.txt"
}

if [ $have_time -eq 1 ]; then
  big=$BIG_MIB
  # A big input and the larger output (bin2irtl writes about 5 bytes per byte) at once;
  # everything with --keep.
  mkdir -p "$BIG_DIR"
  need=$(((keep ? 8 : 7) * big + 512))
  have=$(DIR=$BIG_DIR free_mib)
  if [ "$have" -lt "$need" ]; then
    echo "not enough disk space for the ${big} MiB memory case: $have MiB free, about" \
      "$need MiB needed" >&2
    big=0
    if [ "$BIG_MIB" -gt 256 ] && [ "$have" -ge $(((keep ? 8 : 7) * 256 + 512)) ]; then
      big=256
      echo "   measuring at 256 MiB instead" >&2
    fi
  fi
  meta big_mib "$big"
  say "case 6: peak memory at 1 MiB and ${big} MiB"
  "$GEN" art 1M art1.irt
  rss irtc_small "$IRTC" art1.irt out.bin
  if [ $translator = ready ]; then
    "$GEN" random 1M random1.bin
    rss bin2irtl_small "$BIN2IRTL" random1.bin out.irt
  fi
  drop art1.irt random1.bin out.bin out.irt
  if [ "$big" -gt 0 ]; then
    "$GEN" art "${big}M" "$BIG_DIR/artbig.irt"
    rss irtc_big "$IRTC" "$BIG_DIR/artbig.irt" "$BIG_DIR/out.bin"
    drop "$BIG_DIR/artbig.irt" "$BIG_DIR/out.bin"
    if [ $translator = ready ]; then
      "$GEN" random "${big}M" "$BIG_DIR/randombig.bin"
      rss bin2irtl_big "$BIN2IRTL" "$BIG_DIR/randombig.bin" "$BIG_DIR/out.irt"
      drop "$BIG_DIR/randombig.bin" "$BIG_DIR/out.irt"
    fi
  fi
fi

# --- 7 to 9: irtlview's pictures, its web page and its pages -----------------------------------
# 7: a PNG of ANSI art beside the ansilove program drawing the same art, irtlview reading the art
# itself (--ansi-in) and the display file that ans2irtl and irtc make of it.
meta art_rows "${ART_ROWS[*]}"
meta picture_runs $((RUNS * 3))
if command -v ansilove >/dev/null 2>&1; then
  for rows in "${ART_ROWS[@]}"; do
    say "case 7: irtlview --png on $rows rows of ANSI art, beside ansilove"
    "$GEN" ansi "$rows" art.ans
    if "$ANS2IRTL" art.ans art.irt >/dev/null 2>&1 && check_compiles art.irt; then
      "$IRTC" art.irt art.bin >/dev/null 2>&1
      # Runs of 20 ms move by some 5% from one to the next: three times the rounds.
      ROUNDS=$((RUNS * 3)) bench "case7_$rows" "$Q_IRTLVIEW --ansi-in art.ans --png view.png" \
        "ansilove -q -o drawn.png art.ans" "$Q_IRTLVIEW --png view2.png art.bin"
    else
      echo "   ans2irtl or irtc failed on the art" >&2
    fi
    drop art.ans art.irt art.bin view.png view2.png drawn.png
  done
else
  say "case 7: skipped (ansilove is not on PATH)"
  meta ansilove missing
fi

# 8: the web page's bytes per screen cell (80 a row), beside the plain text of the same rows (the
# UTF-8 glyphs alone): a long piece of art, and the one screen of the welcome example.
say "case 8: irtlview --html, bytes per screen cell"
# Appends "NAME PAGE_BYTES TEXT_BYTES ROWS HEAD_BYTES" to html.txt (the head: the bytes up to
# the body, the same for every page); the arguments name the input.
html_size() {
  local name=$1 rows head
  shift
  if "$IRTLVIEW" --html page.html "$@" >/dev/null 2>&1 &&
    "$IRTLVIEW" --text "$@" >page.txt 2>/dev/null; then
    rows=$(grep -cv '^--- page [0-9]* ---$' page.txt || true)
    head=$(grep -bo '<body>' page.html | head -n 1 | cut -d: -f1)
    echo "$name $(wc -c <page.html) $(grep -v '^--- page [0-9]* ---$' page.txt | wc -c) $rows" \
      "$((head + 7))" >>"$DIR/html.txt"
  else
    echo "$name failed" >>"$DIR/html.txt"
  fi
  drop page.html page.txt
}
"$GEN" ansi "${ART_ROWS[-1]}" art.ans
html_size art --ansi-in art.ans
html_size welcome --source "$ROOT/examples/welcome.irt"
drop art.ans

# 9: --page N, the last page of a file of many pauses, beside the text of the same file without
# its pauses: the same items shown, the same screen written once.
say "case 9: irtlview --page $PAGES of $PAGES pauses, beside the same file without them"
"$GEN" pages "$PAGES" pages.irt
sed 's/\[pause\]//g' pages.irt >nopause.irt
meta pages "$PAGES"
if check_compiles pages.irt && check_compiles nopause.irt; then
  "$IRTC" pages.irt pages.bin >/dev/null 2>&1
  "$IRTC" nopause.irt nopause.bin >/dev/null 2>&1
  bench case9 "$Q_IRTLVIEW --text --page $PAGES pages.bin" "$Q_IRTLVIEW --text nopause.bin"
fi
drop pages.irt nopause.irt pages.bin nopause.bin

# 16: --gif of a typical screen (the menu example, ANSI art, at 9600 and 2400 bits a second; the
# welcome example) beside --png of the same, and its size beside the PNG's; then its peak memory
# on 200 and 2,000 pages of a 25-row screen that scrolls (the fastest speed, a short hold), which
# must not grow with the stream.
say "case 16: irtlview --gif of a screen, beside --png; its memory at 200 and 2,000 pages"
menu_ans=$(printf '%q' "$ROOT/examples/menu.ans")
welcome_irt=$(printf '%q' "$ROOT/examples/welcome.irt")
bench case16_menu "$Q_IRTLVIEW --gif menu.gif $menu_ans" "$Q_IRTLVIEW --png menu.png $menu_ans"
bench case16_menu2400 "$Q_IRTLVIEW --baud 2400 --gif menu.gif $menu_ans" \
  "$Q_IRTLVIEW --png menu.png $menu_ans"
bench case16_welcome "$Q_IRTLVIEW --gif welcome.gif --source $welcome_irt" \
  "$Q_IRTLVIEW --png welcome.png --source $welcome_irt"
# Appends "NAME GIF_BYTES PNG_BYTES" to gif.txt.
gif_size() {
  local name=$1
  shift
  if "$IRTLVIEW" --gif "$name.gif" "$@" >/dev/null 2>&1 &&
    "$IRTLVIEW" --png "$name.png" "$@" >/dev/null 2>&1; then
    echo "$name $(wc -c <"$name.gif") $(wc -c <"$name.png")" >>"$DIR/gif.txt"
  else
    echo "$name failed" >>"$DIR/gif.txt"
  fi
  drop "$name.gif" "$name.png"
}
gif_size menu "$ROOT/examples/menu.ans"
gif_size welcome --source "$ROOT/examples/welcome.irt"
drop menu.gif menu.png welcome.gif welcome.png
if [ $have_time -eq 1 ]; then
  for count in 200 2000; do
    "$GEN" pages "$count" "gifpages$count.irt"
    "$IRTC" "gifpages$count.irt" "gifpages$count.bin" >/dev/null 2>&1
  done
  rss gif_small "$IRTLVIEW" --rows 25 --baud 10000000 --pause-hold 0.1 --gif pages.gif \
    gifpages200.bin
  rss gif_big "$IRTLVIEW" --rows 25 --baud 10000000 --pause-hold 0.1 --gif pages.gif \
    gifpages2000.bin
  drop gifpages200.irt gifpages2000.irt gifpages200.bin gifpages2000.bin pages.gif
fi

# --- 11 to 15: the checker and the language server at scale ----------------------------------
# 11: irtlcheck beside irtc on the labels of case 3, 10,000 to 1,000,000: its time, its cost per
# label as the count grows, and its peak memory.
CHECK_COUNTS=(10000 100000 1000000)
meta check_counts "${CHECK_COUNTS[*]}"
say "case 11: irtlcheck beside irtc on ${CHECK_COUNTS[*]} labels"
"$GEN" empty empty.irt
commands=()
for n in "${CHECK_COUNTS[@]}"; do
  "$GEN" labels "$n" "labels$n.irt"
  commands=("$Q_IRTLCHECK labels$n.irt" "$Q_IRTC labels$n.irt out.bin" "${commands[@]}")
done
commands+=("$Q_IRTLCHECK empty.irt" "$Q_IRTC empty.irt out.bin")
bench case11 "${commands[@]}"
if [ $have_time -eq 1 ]; then
  top=${CHECK_COUNTS[-1]}
  rss irtlcheck_labels "$IRTLCHECK" "labels$top.irt"
  rss irtc_labels "$IRTC" "labels$top.irt" out.bin
fi
drop labels*.irt empty.irt out.bin

# 12: irtl-lsp's peak memory over a session that opens a source of 300,000 label pairs (each a
# warning: its position is beyond 99999) and asks for its symbols, beside irtlcheck's on it.
PAIRS=300000
meta pairs "$PAIRS"
say "case 12: irtl-lsp opening $PAIRS label pairs and listing their symbols, beside irtlcheck"
"$GEN" pairs "$PAIRS" pairs.irt
: >"$DIR/case12.txt"
for ((i = 0; i < RSS_RUNS; i++)); do
  if ! python3 "$ROOT/bench/lsp_session.py" "$IRTL_LSP" pairs.irt "$DIR/case12_$i.json" \
    symbols >>"$DIR/case12.txt" 2>&1; then
    echo "   failed; see $DIR/case12.txt" >&2
    break
  fi
done
if [ $have_time -eq 1 ]; then RSS_OK=1 rss irtlcheck_pairs "$IRTLCHECK" pairs.irt; fi
drop pairs.irt

# 13: a hover over the last token of a 10 MiB source beside one over its first: the same token
# at both ends, each asked for in batches.
say "case 13: irtl-lsp hover at the end and at the top of 10 MiB"
"$GEN" tokens 10M tokens10.irt
{
  printf '[yellow on blue]Top\r\n'
  cat tokens10.irt
  printf '\r\n[yellow on blue]End\r\n'
} >hover.irt
if ! python3 "$ROOT/bench/lsp_session.py" "$IRTL_LSP" hover.irt "$DIR/case13.json" hover \
  $((RUNS * 3)) >"$DIR/case13.txt" 2>&1; then
  echo "   failed; see $DIR/case13.txt" >&2
  rm -f "$DIR/case13.json"
fi

# 14: the same source opened and closed again, each open timed to its diagnostics, beside the
# same text in a notification that the server reads and drops: the share of an open that is
# the reading of its JSON.
say "case 14: irtl-lsp opening 10 MiB, beside reading the same JSON"
if ! python3 "$ROOT/bench/lsp_session.py" "$IRTL_LSP" hover.irt "$DIR/case14.json" open \
  "$RUNS" >"$DIR/case14.txt" 2>&1; then
  echo "   failed; see $DIR/case14.txt" >&2
  rm -f "$DIR/case14.json"
fi
drop tokens10.irt hover.irt

# 15: a source that copies a sparse file of 2 GiB, changed a few times and previewed twice: the
# changes' diagnostics need the copied file's size only, and each preview reads it once.
say "case 15: irtl-lsp on a copy of a 2 GiB sparse file: changes and previews"
truncate -s 2G sparse.bin
printf 'Hello [copy sparse.bin]\r\n[/after]x[after]\r\n' >copy.irt
if ! python3 "$ROOT/bench/lsp_session.py" "$IRTL_LSP" copy.irt "$DIR/case15.json" copy \
  "$RUNS" >"$DIR/case15.txt" 2>&1; then
  echo "   failed; see $DIR/case15.txt" >&2
  rm -f "$DIR/case15.json"
fi
drop sparse.bin copy.irt

# 17: one line of 150,000 label definitions, each after a character beyond U+FFFF (two of the
# protocol's units), beside the same tokens on 150,000 lines: the open, requests at the last
# token and a character typed there must cost the same on both.
LINE_LABELS=150000
meta line_labels "$LINE_LABELS"
say "case 17: irtl-lsp on one line of $LINE_LABELS labels, beside the same on many lines"
python3 -c '
import sys
count = int(sys.argv[1])
with open("line.irt", "w", encoding="utf-8") as stream:
    stream.write("".join("\U0001F600[/a%d] " % i for i in range(count)))
with open("lines.irt", "w", encoding="utf-8") as stream:
    stream.write("".join("\U0001F600[/a%d]\n" % i for i in range(count)))
' "$LINE_LABELS"
for shape in line lines; do
  if ! python3 "$ROOT/bench/lsp_session.py" --utf-8 "$IRTL_LSP" "$shape.irt" \
    "$DIR/case17_$shape.json" line "$RUNS" >"$DIR/case17_$shape.txt" 2>&1; then
    echo "   failed; see $DIR/case17_$shape.txt" >&2
    rm -f "$DIR/case17_$shape.json"
  fi
done
drop line.irt lines.irt

# --- Micro-benchmarks (optional) -------------------------------------------------------------
if [ $micro -eq 1 ]; then
  say "micro-benchmarks (bench preset, irtl_benchmarks)"
  if (cd "$ROOT" && cmake --build --preset bench --target irtl_benchmarks) \
    >>"$DIR/build.log" 2>&1; then
    "$ROOT/build/bench/bench/irtl_benchmarks" --benchmark_min_time=1 2>/dev/null |
      tee "$DIR/micro.txt"
  else
    echo "   the micro-benchmarks did not build (log: $DIR/build.log)" >&2
  fi
fi

# --- Report ----------------------------------------------------------------------------------
say "results"
python3 "$ROOT/bench/report.py" "$DIR"
