#!/usr/bin/env bash
# Instructions per input byte under callgrind for jdecls --source 25
# --list-class at one thread (-j 1), over every tenth .java file of the
# modern corpus: all its .java files in byte order, taking the 1st, 11th,
# 21st and so on (541 of 5,410 files, 4,931,729 bytes).  Wider than the
# fixed subset of instructions.sh, which holds three folders only.
#
#   bench/instructions_modern.sh [MODERN_DIR]   (default ../shared/corpus-modern
#                                                beside the repository)
#
# Environment: JDECLS (default build/jdecls), LEVEL (default 25: the
# --source level; 1.1 measures the same files at the default level).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
modern=${1:-$here/../shared/corpus-modern}
jdecls=${JDECLS:-$here/build/jdecls}
level=${LEVEL:-25}
die() { echo "instructions_modern.sh: $*" >&2; exit 1; }

[ -x "$jdecls" ] || die "build jdecls first: $jdecls"
command -v valgrind > /dev/null || die "needs valgrind"
[ -d "$modern" ] || die "no modern corpus at $modern (give its directory as the argument)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find "$modern" -name '*.java' -type f -print0 | LC_ALL=C sort -z |
  awk 'BEGIN { RS = ORS = "\0" } NR % 10 == 1' > "$work/files0"
mapfile -d '' files < "$work/files0"
bytes=$(xargs -0 cat < "$work/files0" | wc -c)
[ "$bytes" -gt 0 ] || die "no .java files under $modern"

out=$work/callgrind.out
valgrind --tool=callgrind --callgrind-out-file="$out" \
  "$jdecls" --source "$level" --list-class -j 1 "${files[@]}" \
  > /dev/null 2> "$work/valgrind.log" ||
  die "failed under valgrind
$(tail -n 5 "$work/valgrind.log")"
ir=$(awk '/^summary:/ { print $2 }' "$out")

echo "files:   ${#files[@]} of the modern corpus (every tenth), $bytes bytes"
echo "commit:  $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$here" diff --quiet HEAD 2>/dev/null || echo ' (with local changes)')"
printf 'level %s: %16s Ir %10.2f Ir/byte\n' "$level" "$ir" "$(echo "$ir / $bytes" | bc -l)"
