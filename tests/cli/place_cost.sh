#!/bin/sh
# Usage: place_cost.sh JDECLS
# The places of a file cost what reading it costs: over a generated file
# of 40,000 short lines (nested classes, casts and comparisons that the
# level-25 filter reads ahead over, comments, tabs, escapes), the
# --format=json record and --list-class --warn-stops each take less than
# twice the instructions of --list-class, at both levels; at level 25 the
# record less than 1.5 times and --warn-stops less than 1.15.  Instructions
# are counted with callgrind, not timed.  Exit status 77 (skipped) without
# valgrind.
set -eu
jdecls=$1
command -v valgrind > /dev/null 2>&1 ||
  { echo "valgrind is missing: the place cost test is skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
  print "package gen;"
  print "/* A generated file"
  print "   of short lines. */"
  print "public class Gen {"
  for (i = 0; i < 4999; i++) {
    print "  static class C" i " {"
    print "    int a = (int) 1L;"
    print "    // a comment"
    print "    boolean b = a < 2;"
    print "\tString s = \"\\u0041b\";"
    print "    /** A method. */"
    print "    void m() { a = (a + 1) * 2; }"
    print "  }"
  }
  for (i = 4 + 4999 * 8; i < 39999; i++) print "  // the end"
  print "}"
}' > "$work/Gen.java"
[ "$(wc -l < "$work/Gen.java")" -eq 40000 ] || { echo "the file is not 40,000 lines"; exit 1; }

# The total instructions of one run of jdecls with the given arguments.
instructions() {
  rm -f "$work/callgrind.out"
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$jdecls" -j 1 "$@" "$work/Gen.java" > "$work/out" 2> "$work/err" ||
    { echo "jdecls $* failed under valgrind"; tail -n 5 "$work/err"; exit 1; }
  awk '/^summary:/ { print $2 }' "$work/callgrind.out"
}

failed=0
for level in 1.1 25; do
  list=$(instructions --source "$level" --list-class)
  for mode in --format=json "--list-class --warn-stops"; do
    # shellcheck disable=SC2086 # the mode is one or two words
    ir=$(instructions --source "$level" $mode)
    if [ "$ir" -ge $((2 * list)) ]; then
      echo "level $level: $mode took $ir instructions, --list-class $list"
      failed=1
    fi
    # At level 25 the record, with a type every eight lines to write, stays
    # under 1.5 times and --warn-stops under 1.15: identifiers and braces
    # pass the filter at the cost of a lookup, only a "}" that may end a
    # type is kept, and the tokens read ahead are marked, not placed.
    if [ "$level" = 25 ]; then
      case $mode in
        --format=json) hundredths=150 ;;
        *) hundredths=115 ;;
      esac
      if [ "$((100 * ir))" -ge $((hundredths * list)) ]; then
        echo "level 25: $mode took $ir instructions, $hundredths / 100 x --list-class is $((hundredths * list / 100))"
        failed=1
      fi
    fi
  done
done
[ "$failed" -eq 0 ] || exit 1
echo "places of a 40,000-line file cost less than twice its --list-class run at both levels (at level 25 the record under 1.5 times, --warn-stops under 1.15)"
