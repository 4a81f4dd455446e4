#!/usr/bin/env bash
# What places cost: instructions per input byte under callgrind of
# --list-class, --format=json and --list-class --warn-stops at both levels,
# over a generated file of short lines doubled four times (256 KiB to
# 4 MiB), so that a cost per byte that stays flat shows every mode linear
# in the file; then the same three modes over the modern subset of
# bench/instructions.sh at level 25, as ratios to --list-class (target
# <= 1.3 for both, on the 4 MiB file too).
#
#   bench/places.sh
#
# With JDK_SRC, a directory of Java sources (the JDK's lib/src.zip unzipped
# outside the repository), also the wall times of --list-class --source 25
# and --format=json --source 25 over it at the default -j, paired in one
# run of build/bench/paired_runs (target: JSON <= 1.5 x).
#
# Environment: JDECLS (default build/jdecls), MODERN_DIR (default
# ../shared/corpus-modern beside the repository; skipped without it),
# JDK_SRC, PAIRED (default build/bench/paired_runs), ROUNDS (default 11).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
jdecls=${JDECLS:-$here/build/jdecls}
die() { echo "places.sh: $*" >&2; exit 1; }
[ -x "$jdecls" ] || die "build jdecls first: $jdecls"
command -v valgrind > /dev/null || die "needs valgrind"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Total Ir of one run of jdecls with these arguments (output discarded).
instructions() {
  local out=$work/callgrind.out
  rm -f "$out"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$jdecls" -j 1 "$@" \
    > /dev/null 2> "$work/valgrind.log" ||
    die "failed under valgrind: $*
$(tail -n 5 "$work/valgrind.log")"
  awk '/^summary:/ { print $2 }' "$out"
}

# A class of BYTES bytes or a little more: short methods of short lines
# (loops, casts, comparisons, calls), comments, and a nested class every
# block of 24 lines; Java 1.1, so that both levels read it all.
generate() {
  awk -v bytes="$1" 'BEGIN {
    print "package gen;"
    print ""
    print "/**"
    print " * A generated class of short lines."
    print " */"
    print "public class Gen {"
    size = 80
    for (i = 0; size < bytes; i++) {
      block = "    private int count" i ";\n" \
        "    // Sums the doubled values.\n" \
        "    int sum" i "(int[] a) {\n" \
        "        int s = 0;\n" \
        "        for (int k = 0; k < a.length; k++) {\n" \
        "            s += a[k] * 2;\n" \
        "        }\n" \
        "        if (s > count" i ") {\n" \
        "            s = (s + 1) / 2;\n" \
        "        }\n" \
        "        return s;\n" \
        "    }\n" \
        "    /* The name, shortened. */\n" \
        "    String name" i "(Object o) {\n" \
        "        String t = (String) o;\n" \
        "        if (t.length() > 8)\n" \
        "            t = t.substring(0, 8);\n" \
        "        return t + \"-\" + count" i ";\n" \
        "    }\n" \
        "    static class Part" i " {\n" \
        "        long id = 0L;\n" \
        "\tdouble w = 1.5;\n" \
        "    }\n" \
        "\n"
      printf "%s", block
      size += length(block)
    }
    print "}"
  }' > "$2"
}

printf '%-9s %5s %12s %9s %9s %9s %7s %7s\n' size level bytes list json \
  warn json/l warn/l
for kib in 256 512 1024 2048 4096; do
  file=$work/Gen$kib.java
  generate $((kib * 1024)) "$file"
  bytes=$(wc -c < "$file")
  for level in 1.1 25; do
    list=$(instructions --source "$level" --list-class "$file")
    json=$(instructions --source "$level" --format=json "$file")
    warn=$(instructions --source "$level" --list-class --warn-stops "$file")
    printf '%-9s %5s %12s %9.2f %9.2f %9.2f %7.3f %7.3f\n' "${kib}KiB" "$level" \
      "$bytes" "$(echo "$list / $bytes" | bc -l)" "$(echo "$json / $bytes" | bc -l)" \
      "$(echo "$warn / $bytes" | bc -l)" "$(echo "$json / $list" | bc -l)" \
      "$(echo "$warn / $list" | bc -l)"
  done
done
echo "(list, json, warn: Ir per byte of --list-class, --format=json, --list-class --warn-stops)"

modern=${MODERN_DIR:-$here/../shared/corpus-modern}
if [ -d "$modern" ]; then
  modern_dirs=()
  for d in jdk25/java.net.http jdk25/jdk.jshell guava/guava-testlib; do
    [ -d "$modern/$d" ] || die "missing $modern/$d"
    modern_dirs+=("$modern/$d")
  done
  find "${modern_dirs[@]}" -name '*.java' -type f -print0 | sort -z > "$work/modern0"
  mapfile -d '' modern_files < "$work/modern0"
  list=$(instructions --source 25 --list-class "${modern_files[@]}")
  json=$(instructions --source 25 --format=json "${modern_files[@]}")
  warn=$(instructions --source 25 --list-class --warn-stops "${modern_files[@]}")
  printf 'modern subset at level 25 (%s files): list %s, json %s (%.3f), warn %s (%.3f)\n' \
    "${#modern_files[@]}" "$list" "$json" "$(echo "$json / $list" | bc -l)" \
    "$warn" "$(echo "$warn / $list" | bc -l)"
fi

if [ -n "${JDK_SRC:-}" ]; then
  [ -d "$JDK_SRC" ] || die "no directory $JDK_SRC"
  paired=${PAIRED:-$here/build/bench/paired_runs}
  [ -x "$paired" ] || die "build the benchmarks first: $paired"
  (cd "$JDK_SRC" && find . -name '*.java' -type f -print0 | sort -z) > "$work/jdk0"
  "$paired" -n "${ROUNDS:-11}" -C "$JDK_SRC" \
    "$jdecls" --list-class --source 25 --files0-from "$work/jdk0" ::: \
    "$jdecls" --format=json --source 25 --files0-from "$work/jdk0" ::: \
    "$jdecls" --list-class --warn-stops --source 25 --files0-from "$work/jdk0"
fi
