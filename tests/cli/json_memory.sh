#!/bin/sh
# Usage: json_memory.sh JDECLS
# A --format=json record of many long names is written out as it grows,
# never held whole: 4,000 classes in a package of 20,000 characters make a
# record of 160 MB, which must be written in a few MB of address space, at
# both levels.
set -eu
jdecls=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN { printf "package "; for (i = 0; i < 20000; i++) printf "p";
             print ";"; for (i = 0; i < 4000; i++) print "class C {}" }' > "$work/P.java"
for level in 1.1 25; do
  (ulimit -v 40000; "$jdecls" --source "$level" --format=json -j 1 "$work/P.java") \
    > "$work/P.json" || { echo "level $level: the record was not written in 40 MB"; exit 1; }
  types=$(grep -o '{"kind":"class"' "$work/P.json" | wc -l)
  [ "$types" -eq 4000 ] && [ "$(wc -l < "$work/P.json")" -eq 1 ] ||
    { echo "level $level: $types types in $(wc -l < "$work/P.json") lines"; exit 1; }
done
echo "records of 160 MB written in 40 MB of address space at both levels"
