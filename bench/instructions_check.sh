#!/usr/bin/env bash
# The instruction counts of the tool against the figures kept in
# bench/instructions.expected: callgrind's total Ir of
#
#   level-1.1     jdecls --list-class -j 1 over the 1.1 subset
#   level-25      jdecls --source 25 --list-class -j 1 over the modern subset
#
# (bench/subsets.sh; the first and last figures of bench/instructions.sh).
# A count more than 3 % above its kept figure fails; one more than 3 % below
# passes with a note that the figure should come down.  The figures hold for
# one build only (compiler, version, build type and options: the `build`
# line of the file); any other build skips.
#
#   instructions_check.sh JDECLS CORPUS MODERN EXPECTED BUILD [--update]
#
# --update writes the counts of this build into EXPECTED instead; the build
# tree runs it as `cmake --build build --target update_instructions`.
# Exit 77 (skipped) without valgrind, without either corpus, or for another
# build than the kept one.
set -euo pipefail
jdecls=$1 corpus=$2 modern=$3 expected=$4 build=$5 update=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/subsets.sh"
skip() { echo "$*; skipped"; exit 77; }
die() { echo "instructions_check.sh: $*" >&2; exit 1; }

command -v valgrind > /dev/null || skip "no valgrind"
[ -d "$corpus" ] || skip "no corpus at $corpus"
[ -d "$modern" ] || skip "no modern corpus at $modern"
if [ "$update" != --update ]; then
  [ -r "$expected" ] || die "cannot read $expected"
  kept_build=$(sed -n 's/^build //p' "$expected")
  [ "$kept_build" = "$build" ] ||
    skip "the kept figures are for the build \"$kept_build\", this one is \"$build\""
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
subset_files "$corpus" "${subset_11_folders[@]}" > "$work/files11" ||
  skip "the corpus lacks the 1.1 subset"
subset_files "$modern" "${subset_modern_folders[@]}" > "$work/files25" ||
  skip "the modern corpus lacks the modern subset"

# Both runs at once, each under its own callgrind.
measure() {  # NAME LIST OPTION...
  local name=$1 list=$2 files
  shift 2
  mapfile -d '' files < "$list"
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" \
    "$jdecls" "$@" --list-class -j 1 "${files[@]}" \
    > /dev/null 2> "$work/$name.log"
}
measure level-1.1 "$work/files11" & pid11=$!
measure level-25 "$work/files25" --source 25 & pid25=$!
wait "$pid11" || die "jdecls failed under valgrind: $(tail -n 5 "$work/level-1.1.log")"
wait "$pid25" || die "jdecls failed under valgrind: $(tail -n 5 "$work/level-25.log")"
ir11=$(awk '/^summary:/ { print $2 }' "$work/level-1.1.out")
ir25=$(awk '/^summary:/ { print $2 }' "$work/level-25.out")

if [ "$update" = --update ]; then
  {
    sed -n '/^#/p' "$expected" 2> /dev/null || true
    echo "build $build"
    echo "level-1.1 $ir11"
    echo "level-25 $ir25"
  } > "$work/expected"
  cp "$work/expected" "$expected"
  echo "wrote $expected: level-1.1 $ir11, level-25 $ir25 for the build \"$build\""
  exit 0
fi

status=0
for pair in "level-1.1 $ir11" "level-25 $ir25"; do
  set -- $pair
  kept=$(awk -v name="$1" '$1 == name { print $2 }' "$expected")
  [ -n "$kept" ] || die "no figure for $1 in $expected"
  printf '%-10s %12s instructions, kept %12s: %s %%\n' "$1" "$2" "$kept" \
    "$(awk -v now="$2" -v kept="$kept" 'BEGIN { printf "%+.2f", (now - kept) * 100 / kept }')"
  if [ $(( $2 * 100 )) -gt $(( kept * 103 )) ]; then
    echo "  more than 3 % above the kept figure"
    status=1
  elif [ $(( $2 * 100 )) -lt $(( kept * 97 )) ]; then
    echo "  more than 3 % below: bring the kept figure down (cmake --build BUILD_DIR --target update_instructions)"
  fi
done
exit $status
