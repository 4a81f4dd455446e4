#!/bin/sh
# Every .java file of a Java corpus through the tool in one run, both modes,
# against the same run at one thread:
#
#   corpus_runs.sh JDECLS CORPUS jobs       at -j 8, and names read from
#                                           standard input (--files0-from -)
#   corpus_runs.sh JDECLS CORPUS processes  one process per file
#   corpus_runs.sh JDECLS CORPUS space      at the default number of threads
#                                           in an address space of twice
#                                           what one thread needs and 4 MB
#                                           per thread (ulimit -v)
#
# Exit 77 (skipped) when CORPUS is not there.
set -eu
jdecls=$1
corpus=$2
what=$3
if [ ! -d "$corpus" ]; then
  echo "no Java corpus at $corpus (configure with -DJDECLS_CORPUS=DIR); skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$corpus"
find . -name '*.java' -type f -print0 | LC_ALL=C sort -z > "$work/list0"
echo "$(tr -cd '\0' < "$work/list0" | wc -c) files under $corpus"
for mode in "--list-class --list-filename" --print-main; do
  # $mode is two options or one: split on purpose.
  "$jdecls" $mode -j 1 --files0-from "$work/list0" > "$work/one"
  case $what in
    jobs)
      "$jdecls" $mode -j 8 --files0-from "$work/list0" > "$work/eight"
      "$jdecls" $mode --files0-from - < "$work/list0" > "$work/stdin"
      cmp "$work/one" "$work/eight"
      cmp "$work/one" "$work/stdin"
      ;;
    space)
      # The least address space, to 256 KB, in which one thread runs it all.
      low=1024 high=262144
      while [ $((high - low)) -gt 256 ]; do
        middle=$(((low + high) / 2))
        if (ulimit -v $middle && "$jdecls" $mode -j 1 --files0-from "$work/list0" \
              > "$work/try" 2> /dev/null) && cmp -s "$work/one" "$work/try"; then
          high=$middle
        else
          low=$middle
        fi
      done
      # From that bound on: more room must never make the threads fail.
      threads=$(nproc)
      limit=$((2 * high + 4096 * threads))
      echo "one thread needs $high KB; $threads threads run in $limit KB and more"
      for extra in 0 49152; do
        (ulimit -v $((limit + extra)) &&
          "$jdecls" $mode --files0-from "$work/list0" > "$work/all")
        cmp "$work/one" "$work/all"
      done
      ;;
    processes)
      xargs -0 -n 1 "$jdecls" $mode < "$work/list0" > "$work/each"
      cmp "$work/one" "$work/each"
      ;;
  esac
  echo "$mode: $(wc -l < "$work/one") lines, identical"
done
