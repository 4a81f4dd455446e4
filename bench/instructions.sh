#!/usr/bin/env bash
# Instructions per input byte under callgrind, for jdecls --list-class at one
# thread (-j 1) and for ctags listing Java classes and interfaces, over the
# fixed 5 MB subset of the corpus (bench/subsets.sh: 708 files, 5,272,825
# bytes).  Instruction counts hardly move from run to run, unlike times, so
# this is the figure to compare commits by; the ctest
# instructions.no_rise_over_kept_figures checks two of them against
# bench/instructions.expected.
#
#   bench/instructions.sh [CORPUS_DIR]   (default ../shared/corpus beside
#                                         the repository)
#
# Then a file full of \uXXXX escapes, as in the tables of character set
# converters: ESCAPE_FILE, or else one generated here (8,192 lines of a
# string table, eight escapes each, 499,798 bytes).
#
# Then level 25 (--source 25): over the same subset, as a ratio to the 1.1
# level's count (target <= 1.15), and over the fixed 5 MB subset of the
# modern corpus (bench/subsets.sh: 583 files, 5,046,522 bytes; MODERN_DIR,
# default ../shared/corpus-modern beside the repository; skipped without
# it).
#
# Environment: JDECLS (default build/jdecls), CTAGS (default ctags),
# SKIP_CTAGS=1 to measure jdecls only, ESCAPE_FILE, MODERN_DIR.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/subsets.sh"
corpus=${1:-$here/../shared/corpus}
jdecls=${JDECLS:-$here/build/jdecls}
ctags=${CTAGS:-ctags}
die() { echo "instructions.sh: $*" >&2; exit 1; }

[ -x "$jdecls" ] || die "build jdecls first: $jdecls"
command -v valgrind > /dev/null || die "needs valgrind"
[ "${SKIP_CTAGS:-0}" = 1 ] || command -v "$ctags" > /dev/null ||
  die "needs $ctags (or SKIP_CTAGS=1)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$corpus" ] || die "no corpus at $corpus (give its directory as the argument)"
subset_files "$corpus" "${subset_11_folders[@]}" > "$work/files0" ||
  die "the corpus at $corpus lacks a folder of the subset"
tr '\0' '\n' < "$work/files0" > "$work/files"
mapfile -d '' files < "$work/files0"
count=${#files[@]}
bytes=$(xargs -0 cat < "$work/files0" | wc -c)
if [ "$count" != "$subset_11_count" ] || [ "$bytes" != "$subset_11_bytes" ]; then
  echo "note: the subset is $count files, $bytes bytes, not the usual $subset_11_count files, $subset_11_bytes bytes" >&2
fi

# Total Ir of one run of "$@" (standard output discarded).
instructions() {
  local out=$work/callgrind.out
  rm -f "$out"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" \
    > /dev/null 2> "$work/valgrind.log" ||
    die "failed under valgrind: $1
$(tail -n 5 "$work/valgrind.log")"
  awk '/^summary:/ { print $2 }' "$out"
}

echo "subset:  $count files, $bytes bytes under $corpus"
echo "commit:  $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$here" diff --quiet HEAD 2>/dev/null || echo ' (with local changes)')"
printf '%-8s %16s %10s\n' tool "total Ir" "Ir/byte"
ir=$(instructions "$jdecls" --list-class -j 1 "${files[@]}")
printf '%-8s %16s %10.2f   (target <= 25)\n' jdecls "$ir" "$(echo "$ir / $bytes" | bc -l)"
if [ "${SKIP_CTAGS:-0}" != 1 ]; then
  ir_ctags=$(instructions "$ctags" --options=NONE --languages=Java \
    --kinds-Java=ci --sort=no -x -L "$work/files")
  printf '%-8s %16s %10.2f\n' ctags "$ir_ctags" "$(echo "$ir_ctags / $bytes" | bc -l)"
  printf 'Ir jdecls/ctags: %.3f\n' "$(echo "$ir / $ir_ctags" | bc -l)"
fi

# The escape file: a class holding one string of escapes, eight to a line.
escapes=${ESCAPE_FILE:-$work/Escapes.java}
if [ -z "${ESCAPE_FILE:-}" ]; then
  awk 'BEGIN {
    print "package tables;"
    print ""
    print "public class Escapes {"
    print "    static final String TABLE ="
    for (i = 0; i < 8192; i++) {
      line = "        \""
      for (k = 0; k < 8; k++) line = line sprintf("\\u%04X", 19968 + (i * 8 + k) % 20000)
      print line "\" +"
    }
    print "        \"\";"
    print "}"
  }' > "$escapes"
fi
[ -r "$escapes" ] || die "cannot read $escapes"
escape_bytes=$(wc -c < "$escapes")
ir_escapes=$(instructions "$jdecls" --list-class -j 1 "$escapes")
printf '%-8s %16s %10.2f   (escape file, %s bytes; target <= 25)\n' jdecls \
  "$ir_escapes" "$(echo "$ir_escapes / $escape_bytes" | bc -l)" "$escape_bytes"

# Level 25.
ir25=$(instructions "$jdecls" --source 25 --list-class -j 1 "${files[@]}")
printf '%-8s %16s %10.2f   (level 25, %.3f of the 1.1 level; target <= 1.15)\n' \
  jdecls "$ir25" "$(echo "$ir25 / $bytes" | bc -l)" "$(echo "$ir25 / $ir" | bc -l)"
modern=${MODERN_DIR:-$here/../shared/corpus-modern}
if [ -d "$modern" ]; then
  subset_files "$modern" "${subset_modern_folders[@]}" > "$work/modern0" ||
    die "the modern corpus at $modern lacks a folder of the subset"
  mapfile -d '' modern_files < "$work/modern0"
  modern_bytes=$(xargs -0 cat < "$work/modern0" | wc -c)
  if [ "${#modern_files[@]}" != "$subset_modern_count" ] || [ "$modern_bytes" != "$subset_modern_bytes" ]; then
    echo "note: the modern subset is ${#modern_files[@]} files, $modern_bytes bytes, not the usual $subset_modern_count files, $subset_modern_bytes bytes" >&2
  fi
  ir_modern=$(instructions "$jdecls" --source 25 --list-class -j 1 "${modern_files[@]}")
  printf '%-8s %16s %10.2f   (level 25, modern subset, %s bytes; target <= 25)\n' \
    jdecls "$ir_modern" "$(echo "$ir_modern / $modern_bytes" | bc -l)" "$modern_bytes"
  ir_files=$(instructions "$jdecls" --source 25 --list-class-files -j 1 "${modern_files[@]}")
  printf '%-8s %16s %10.2f   (level 25, modern subset, --list-class-files, %.3f of --list-class; target <= 1.1)\n' \
    jdecls "$ir_files" "$(echo "$ir_files / $modern_bytes" | bc -l)" "$(echo "$ir_files / $ir_modern" | bc -l)"
fi
