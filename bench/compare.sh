#!/usr/bin/env bash
# Throughput and peak memory of jdecls over a tree of Java files, side by side
# with a tag generator listing the same classes and with cat (the I/O floor).
#
#   bench/compare.sh CORPUS_DIR [RUNS]
#
# Each command reads every .java file under CORPUS_DIR in one process; each is
# run once to warm the page cache, then RUNS times (default 7).  Times are
# medians of the wall-clock time; peak RSS is the largest of the runs.
set -euo pipefail

corpus=${1:?usage: bench/compare.sh CORPUS_DIR [RUNS]}
runs=${2:-7}
here=$(cd "$(dirname "$0")/.." && pwd)
jdecls=${JDECLS:-$here/build/jdecls}
[ -x "$jdecls" ] || { echo "build jdecls first: $jdecls" >&2; exit 1; }
command -v ctags >/dev/null || { echo "needs ctags (Debian: universal-ctags)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$corpus" -name '*.java' -type f -print0 | sort -z > "$work/files0"
tr '\0' '\n' < "$work/files0" > "$work/files"
mapfile -d '' files < "$work/files0"
count=${#files[@]}
bytes=$(xargs -0 cat < "$work/files0" | wc -c)

# Runs "$@" once, printing "<seconds> <max-rss-KiB>".
measure() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f '%M' -o "$work/rss" "$@" > /dev/null 2> "$work/err" || true
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc -l) $(tail -n 1 "$work/rss")"
}

# Prints "<median seconds> <peak KiB>" over $runs runs after one warm-up.
bench() {
  measure "$@" > /dev/null
  local i
  for ((i = 0; i < runs; i++)); do measure "$@"; done > "$work/samples"
  local median peak
  median=$(cut -d' ' -f1 "$work/samples" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  peak=$(cut -d' ' -f2 "$work/samples" | sort -g | tail -n 1)
  echo "$median $peak"
}

read -r t_jdecls m_jdecls < <(bench "$jdecls" --list-class "${files[@]}")
read -r t_ctags m_ctags < <(bench ctags --options=NONE --languages=Java \
  --kinds-Java=ci --sort=no -x -L "$work/files")
read -r t_cat m_cat < <(bench cat "${files[@]}")

mb=$(echo "$bytes / 1000000" | bc -l)
row() { printf '%-8s %8.3f s %9.1f MB/s %8.1f MiB\n' "$1" "$2" "$(echo "$mb / $2" | bc -l)" "$(echo "$3 / 1024" | bc -l)"; }
echo "corpus: $corpus ($count files, $bytes bytes), $runs runs, $(nproc) cores"
printf '%-8s %10s %14s %12s\n' tool time throughput "peak RSS"
row jdecls "$t_jdecls" "$m_jdecls"
row ctags "$t_ctags" "$m_ctags"
row cat "$t_cat" "$m_cat"
printf 'throughput jdecls/ctags: %.2f\n' "$(echo "$t_ctags / $t_jdecls" | bc -l)"
printf 'wall time jdecls/cat:    %.2f\n' "$(echo "$t_jdecls / $t_cat" | bc -l)"
