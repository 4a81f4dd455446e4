#!/usr/bin/env bash
# Throughput and peak memory of jdecls over a tree of Java files, side by side
# with Universal Ctags listing the same classes and interfaces and with cat
# (the I/O floor).  ctags gets --quiet before --options=NONE, or it gives
# a notice on standard error for every run.
#
#   bench/compare.sh CORPUS_DIR [RUNS]
#
# Every .java file under CORPUS_DIR is read; jdecls always reads all of them
# in ONE process, because what it keeps grows over a run and that growth is
# part of what is measured.  Each command is run once to warm the page cache,
# then RUNS times (default 7); times are medians of the wall-clock time
# (hyperfine when installed, else date around each run).  Peak RSS is the
# largest of three separate runs under /usr/bin/time.
#
# Environment: JDECLS (the binary, default build/jdecls), CTAGS (default
# ctags).  Exit status 1 when a tool fails or the file list cannot be given
# to jdecls on one command line.
set -euo pipefail

corpus=${1:?usage: bench/compare.sh CORPUS_DIR [RUNS]}
runs=${2:-7}
here=$(cd "$(dirname "$0")/.." && pwd)
jdecls=${JDECLS:-$here/build/jdecls}
ctags=${CTAGS:-ctags}
die() { echo "compare.sh: $*" >&2; exit 1; }
. "$here/bench/timing.sh"

[[ $runs =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive number: $runs"
[ -d "$corpus" ] || die "not a directory: $corpus"
jdecls=$(realpath "$jdecls") || die "build jdecls first: $jdecls"
[ -x "$jdecls" ] || die "build jdecls first: $jdecls"
command -v "$ctags" >/dev/null || die "needs $ctags (Debian: universal-ctags)"
[ -x /usr/bin/time ] || die "needs /usr/bin/time (Debian: time)"
corpus=$(cd "$corpus" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Names relative to the corpus, run from inside it: shorter command lines,
# and the leading ./ keeps a file named -x.java from looking like an option.
cd "$corpus"
find . -name '*.java' -type f -print0 | sort -z > "$work/files0"
mapfile -d '' files < "$work/files0"
count=${#files[@]}
[ "$count" -gt 0 ] || die "no .java files under $corpus"
for f in "${files[@]}"; do
  [[ $f != *$'\n'* ]] || die "a file name holds a newline; ctags -L cannot read it: $f"
done
tr '\0' '\n' < "$work/files0" > "$work/files"
bytes=$(xargs -0 -s 131072 cat < "$work/files0" | wc -c)

# Whether all names fit one exec: the strings and their pointers, the
# environment's too, must stay under ARG_MAX (a quarter of the stack limit).
arg_max=$(getconf ARG_MAX)
names_size=$(wc -c < "$work/files0")
env_size=$(env -0 | wc -c)
env_count=$(env -0 | tr -cd '\0' | wc -c)
needed=$((names_size + count * 8 + env_size + env_count * 8 +
          ${#jdecls} + 16 + 64 + 4096))
if [ "$needed" -gt "$arg_max" ]; then
  die "the $count file names need about $needed bytes of arguments but one
command line holds $arg_max (ARG_MAX); jdecls must read every file in one
process, so it cannot be measured on this tree as it is.  Raise the stack
limit (ARG_MAX is a quarter of it: ulimit -s unlimited) or unpack the tree
under a shorter path."
fi
exec_size=$((arg_max - env_size - env_count * 8 - 4096))

q() { printf "'%s'" "${1//\'/\'\\\'\'}"; }  # one word for hyperfine -N

# hyperfine cannot take the list itself (one argument of a command line is
# limited to 128 KiB), so xargs passes it on; xargs costs the same for every
# command and its own cost is measured as the "launch" row.  For jdecls -n
# with -x makes xargs fail rather than split the list over two processes.
# cat may be split into batches: the I/O floor does not depend on it.
cmd_jdecls="xargs -0 -a $(q "$work/files0") -s $exec_size -n $count -x $(q "$jdecls") --list-class"
cmd_ctags="$(q "$ctags") --quiet --options=NONE --languages=Java --kinds-Java=ci --sort=no -x -L $(q "$work/files")"
cmd_cat="xargs -0 -a $(q "$work/files0") -s $exec_size cat"
cmd_launch="xargs -0 -a $(q "$work/files0") -s $exec_size -n $count -x true"

# Fails loudly when a tool fails; the output goes to /dev/null.
check_runs() {
  "$jdecls" --list-class "${files[@]}" > "$work/out.jdecls" ||
    die "jdecls failed on $corpus (status $?)"
  "$ctags" --quiet --options=NONE --languages=Java --kinds-Java=ci --sort=no -x \
    -L "$work/files" > "$work/out.ctags" 2> "$work/err.ctags" ||
    die "ctags failed on $corpus: $(head -n 3 "$work/err.ctags")"
}

# Peak RSS in KiB: the largest of three runs.
peak_rss() {
  local i peak=0 kib
  for i in 1 2 3; do
    /usr/bin/time -f '%M' -o "$work/rss" "$@" > /dev/null 2>&1 ||
      die "failed under /usr/bin/time: $1"
    kib=$(tail -n 1 "$work/rss")
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  echo "$peak"
}

check_runs
classes=$(wc -w < "$work/out.jdecls")
ctags_classes=$(wc -l < "$work/out.ctags")

if command -v hyperfine > /dev/null; then
  timer="hyperfine -N, median of $runs after 1 warm-up"
  t_jdecls=$(median_hyperfine "$runs" "$work" "$cmd_jdecls")
  t_ctags=$(median_hyperfine "$runs" "$work" "$cmd_ctags")
  t_cat=$(median_hyperfine "$runs" "$work" "$cmd_cat")
  t_launch=$(median_hyperfine "$runs" "$work" "$cmd_launch")
else
  timer="date, median of $runs after 1 warm-up"
  t_jdecls=$(median_date "$runs" "$jdecls" --list-class "${files[@]}")
  t_ctags=$(median_date "$runs" "$ctags" --quiet --options=NONE --languages=Java \
    --kinds-Java=ci --sort=no -x -L "$work/files")
  t_cat=$(median_date "$runs" cat "${files[@]}")
  t_launch=0
fi

m_jdecls=$(peak_rss "$jdecls" --list-class "${files[@]}")
m_ctags=$(peak_rss "$ctags" --quiet --options=NONE --languages=Java --kinds-Java=ci \
  --sort=no -x -L "$work/files")
m_cat=$(peak_rss xargs -0 -a "$work/files0" -s "$exec_size" cat)

mb=$(echo "$bytes / 1000000" | bc -l)
row() {
  printf '%-8s %8.3f s %9.1f MB/s %9.1f MiB\n' "$1" "$2" \
    "$(echo "$mb / $2" | bc -l)" "$(echo "$3 / 1024" | bc -l)"
}
echo "corpus:   $corpus"
echo "files:    $count .java files, $bytes bytes"
echo "commit:   $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$here" diff --quiet HEAD 2>/dev/null || echo ' (with local changes)')"
echo "machine:  $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "timing:   $timer"
echo "found:    jdecls $classes names, ctags $ctags_classes tags"
printf '%-8s %10s %14s %13s\n' tool time throughput "peak RSS"
row jdecls "$t_jdecls" "$m_jdecls"
row ctags "$t_ctags" "$m_ctags"
row cat "$t_cat" "$m_cat"
printf '%-8s %8.3f s   (xargs handing the list to a no-op; in the jdecls and cat rows)\n' launch "$t_launch"
printf 'throughput jdecls/ctags: %.2f   (target >= 5)\n' "$(echo "$t_ctags / $t_jdecls" | bc -l)"
printf 'wall time  jdecls/cat:   %.2f   (target <= 2)\n' "$(echo "$t_jdecls / $t_cat" | bc -l)"
