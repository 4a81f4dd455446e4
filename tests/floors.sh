#!/bin/sh
# The floors of the code: every project include of a file runs down a floor
# or stays in its own folder, and no header includes itself through others.
#
#   base < lexer, report < engine < java11, java25, lalr < driver < tools
#
# Rooms that share a floor include neither each other: the two levels'
# wings know nothing of one another, and only the driver knows both.  Each
# generated grammar header (grammars/NAME_grammar.h) is its level's; the
# tests and the benchmarks stand above every floor and are not checked.
#
#   sh tests/floors.sh SOURCE_DIR
set -eu
cd "$1"

files=$(find base lexer report engine lalr java11 java25 driver tools -type f \
          \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)

# One line "FILE INCLUDED" per project include.
edges=$(for f in $files; do
  sed -n 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z0-9_]*/[^"]*\)".*@\1@p' "$f" |
    while read -r inc; do echo "$f $inc"; done
done)

printf '%s\n' "$edges" | awk '
  function floor(dir) {
    if (dir == "base") return 0
    if (dir == "lexer" || dir == "report") return 1
    if (dir == "engine") return 2
    if (dir == "java11" || dir == "java25" || dir == "lalr") return 3
    if (dir == "driver") return 4
    if (dir == "tools") return 5
    return -1
  }
  function top(path) { sub("/.*", "", path); return path }
  NF == 2 {
    from = top($1); to = top($2)
    if ($2 == "grammars/java11_grammar.h") to = "java11"
    if ($2 == "grammars/java25_grammar.h") to = "java25"
    if (floor(to) < 0) next
    if (floor(to) > floor(from) || (floor(to) == floor(from) && to != from)) {
      print "floors.sh: " $1 " includes " $2 ", a floor up or across" > "/dev/stderr"
      bad = 1
    }
  }
  END { exit bad }'

# A circle of includes: the graph of project files, walked depth first.
printf '%s\n' "$edges" | awk '
  NF == 2 { out[$1] = out[$1] " " $2; node[$1] = 1 }
  function walk(f,   n, list, k) {
    if (state[f] == 2) return
    if (state[f] == 1) {
      print "floors.sh: an include circle through " f > "/dev/stderr"
      bad = 1
      return
    }
    state[f] = 1
    n = split(out[f], list, " ")
    for (k = 1; k <= n; ++k) walk(list[k])
    state[f] = 2
  }
  END {
    for (f in node) walk(f)
    exit bad
  }'
echo "floors: every include runs down, none in a circle"
