#!/usr/bin/env bash
# Hostile inputs through the whole tool: for each shape, files of 1, 2, 4, 8
# and 16 MB are generated and build/jdecls --list-class is timed on each with
# hyperfine (when it is missing, with date around each run), and its peak
# resident memory taken with /usr/bin/time.  The ns/byte and RSS/byte
# columns must stay flat as the size doubles; a column that grows with the
# size is a cost that is not linear, which is a bug.
# (The deep-parentheses shape is in build/bench/jdecls_bench: its files are
# too small for process timing.)
#
#   bench/hostile.sh [RUNS]     (default 5)
#
# LEVEL=25 runs every shape with --source 25, and the shapes of that level
# as well: deep type arguments, nested parentheses and lambdas, a long
# text block, many lambdas, and decisions that read to the file's end: a
# case label of many elements, an annotation of many values in a cast, a
# chain of comparisons.
set -euo pipefail

runs=${1:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
jdecls=${JDECLS:-$here/build/jdecls}
die() { echo "hostile.sh: $*" >&2; exit 1; }
. "$here/bench/timing.sh"
[ -x "$jdecls" ] || die "build jdecls first: $jdecls"
if command -v hyperfine > /dev/null; then
  timer="hyperfine -N"
else
  timer="date"
fi
[ -x /usr/bin/time ] || die "needs /usr/bin/time (GNU time)"
level=${LEVEL:-1.1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# repeat PIECE BYTES: PIECE over and over, cut at a whole piece, no newline.
# yes ends on SIGPIPE when head has enough, which pipefail would count.
repeat() {
  local piece=$1 bytes=$2
  local count=$((bytes / ${#piece}))
  { yes "$piece" || true; } | head -n "$count" | tr -d '\n'
}

# generate SHAPE BYTES > file
generate() {
  case $1 in
    long_line)
      printf 'class A {'; repeat ' int a = 1;' "$2"; printf ' }' ;;
    backslashes)
      head -c "$2" /dev/zero | tr '\0' '\\' ;;
    block_comment)
      printf '/*\n'
      { yes ' * text with * stars, / slashes and "quotes"' || true; } | head -c "$2" |
        sed '$d'
      printf ' */ class A {}\n' ;;
    string_literal)
      printf 'class A { String s = "'; repeat 'plain text, \" and \\ ' "$2"
      printf '"; }\n' ;;
    long_import)
      printf 'import a'; repeat '.a' "$2"; printf '; class Z {}\n' ;;
    long_field_type)
      printf 'class Z { a'; repeat '.a' "$2"; printf ' x; }\n' ;;
    many_brackets)
      printf 'class Z { int'; repeat '[]' "$2"; printf ' x; }\n' ;;
    many_parameters)
      printf 'class Z { void f(int a0'
      seq 1 $(($2 / 12)) | sed 's/^/, int a/' | tr -d '\n'
      printf ') {} }\n' ;;
    type_arguments)
      printf 'class Z { '; repeat 'A<' $(($2 / 2)); printf 'B'; repeat '>>' $(($2 / 4))
      printf ' x; }\n' ;;
    parentheses)
      printf 'class Z { Object o = '; repeat '((a, b) -> (' $(($2 / 2))
      printf 'c'; repeat '))' $(($2 / 12)); printf '; }\n' ;;
    many_lambdas)
      printf 'class Z { void f() {'; repeat ' g((a, b) -> a + b, x -> x, (int y) -> { return y; });' "$2"
      printf ' } }\n' ;;
    case_elements)
      printf 'class Z { void f(Object o) { switch (o) { case R(A a)'
      repeat ', R(A a)' "$2"; printf ' -> {} } } }\n' ;;
    annotation_values)
      printf 'class Z { Object o = (@A(x = {'; repeat '1, ' "$2"
      printf '1}) String) null; }\n' ;;
    comparisons)
      printf 'class Z { boolean b = a'; repeat ' < a' "$2"; printf '; }\n' ;;
    text_block)
      printf 'class Z { String s = """\n'
      { yes '  text with "quotes", \\" and \\ backslashes' || true; } | head -c "$2" | sed '$d'
      printf '""";\n}\n' ;;
  esac
}

sizes=(1 2 4 8 16)
echo "commit:  $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$here" diff --quiet HEAD 2>/dev/null || echo ' (with local changes)')"
echo "machine: $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC'); $timer, median of $runs"
printf '%-15s %6s %12s %10s %9s %10s %9s\n' shape MB bytes median ns/byte 'peak RSS' RSS/byte
shapes=(long_line backslashes block_comment string_literal long_import
        long_field_type many_brackets many_parameters)
[ "$level" = 1.1 ] || shapes+=(type_arguments parentheses many_lambdas text_block
                               case_elements annotation_values comparisons)
echo "level:   $level"
for shape in "${shapes[@]}"; do
  for mb in "${sizes[@]}"; do
    file=$work/$shape.$mb.java
    generate "$shape" $((mb << 20)) > "$file"
    size=$(wc -c < "$file")
    "$jdecls" --source "$level" --list-class "$file" > /dev/null ||
      die "jdecls failed on $shape $mb MB"
    if [ "$timer" = date ]; then
      median=$(median_date "$runs" "$jdecls" --source "$level" --list-class "$file")
    else
      median=$(median_hyperfine "$runs" "$work" "$jdecls --source $level --list-class $file")
    fi
    rss_kb=$(/usr/bin/time -f %M "$jdecls" --source "$level" --list-class "$file" 2>&1 > /dev/null)
    printf '%-15s %6s %12s %8.1f ms %9.2f %7s MB %9.2f\n' "$shape" "$mb" "$size" \
      "$(echo "$median * 1000" | bc -l)" "$(echo "$median * 1000000000 / $size" | bc -l)" \
      "$((rss_kb / 1024))" "$(echo "$rss_kb * 1024 / $size" | bc -l)"
    rm -f "$file"
  done
done
