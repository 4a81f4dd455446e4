#!/usr/bin/env bash
# Throughput and peak memory of jdecls over a tree of Java files, side by side
# with Universal Ctags listing the same classes and interfaces, with cat, and
# with the read floor: bench/read_floor, a threaded loop that only opens,
# reads whole and closes the same files (cat is no floor: it reads through a
# small buffer of its own, one process per batch of names).  ctags gets --quiet before --options=NONE, or it gives
# a notice on standard error for every run.
#
#   bench/compare.sh [CORPUS_DIR] [RUNS]
#
# Every .java file under CORPUS_DIR (default ../shared/corpus beside the
# repository) is read; jdecls reads all of them in ONE process, the names
# coming from a list (--files0-from), at its default number of threads and
# at -j 1, and at each number of threads in JOBS (e.g. JOBS="2 4 8").  Each
# command is run once to warm the page cache, then RUNS times (default 7);
# times are medians of the wall-clock time (hyperfine when installed, else
# bench/paired_runs when built, else date around each run).  Peak RSS is the largest of three separate runs
# under /usr/bin/time.  The read floor runs at jdecls' default number of
# threads (the CPUs this process may use) and at one; each tool's time is
# given as a ratio to the floor at the same number of threads.  At the
# default number it runs twice: with one descriptor table that its threads
# share, and where the system allows, with a table of each thread's own
# (--own-tables), as jdecls' workers have: the kernel's lock of a shared
# table is no part of the machine's floor.
#
# Environment: JDECLS (the binary, default build/jdecls), LEVEL (its
# --source, default 1.1; LEVEL=25 over ../shared/corpus-modern compares the
# Java 25 level), CTAGS (default ctags), JOBS, READ_FLOOR (default read_floor beside jdecls in bench/, else
# built here from bench/read_floor.cpp with g++), PAIRED_RUNS (default
# paired_runs beside jdecls in bench/: the timer when hyperfine is missing,
# which starts each run without a shell).  Exit status 1 when a tool fails.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$here/../shared/corpus}
runs=${2:-7}
jdecls=${JDECLS:-$here/build/jdecls}
ctags=${CTAGS:-ctags}
die() { echo "compare.sh: $*" >&2; exit 1; }
. "$here/bench/timing.sh"

[[ $runs =~ ^[1-9][0-9]*$ ]] || die "RUNS must be a positive number: $runs"
[ -d "$corpus" ] || die "no corpus at $corpus (give its directory as the first argument)"
jdecls=$(realpath "$jdecls") || die "build jdecls first: $jdecls"
[ -x "$jdecls" ] || die "build jdecls first: $jdecls"
command -v "$ctags" >/dev/null || die "needs $ctags (Debian: universal-ctags)"
[ -x /usr/bin/time ] || die "needs /usr/bin/time (Debian: time)"
corpus=$(cd "$corpus" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

read_floor=${READ_FLOOR:-$(dirname "$jdecls")/bench/read_floor}
if [ ! -x "$read_floor" ]; then
  read_floor=$work/read_floor
  g++ -O2 -std=c++17 -pthread -o "$read_floor" "$here/bench/read_floor.cpp" ||
    die "cannot build the read floor from bench/read_floor.cpp"
fi
threads=$(nproc)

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

q() { printf "'%s'" "${1//\'/\'\\\'\'}"; }  # one word for hyperfine -N

# cat takes its names from xargs, in batches: the I/O floor does not depend
# on the number of processes.
list0=$(q "$work/files0")
level=${LEVEL:-1.1}
cmd_jdecls() { echo "$(q "$jdecls") --source $level --list-class --files0-from $list0 $*"; }
cmd_ctags="$(q "$ctags") --quiet --options=NONE --languages=Java --kinds-Java=ci --sort=no -x -L $(q "$work/files")"
cmd_cat="xargs -0 -a $list0 cat"
cmd_floor() { echo "$(q "$read_floor") --files0-from $list0 $*"; }

# Fails loudly when a tool fails; the output goes to /dev/null.
check_runs() {
  "$jdecls" --source "$level" --list-class --files0-from "$work/files0" > "$work/out.jdecls" ||
    die "jdecls failed on $corpus (status $?)"
  "$jdecls" --source "$level" --list-class -j 1 --files0-from "$work/files0" |
    cmp -s - "$work/out.jdecls" || die "jdecls -j 1 and the default differ"
  "$ctags" --quiet --options=NONE --languages=Java --kinds-Java=ci --sort=no -x \
    -L "$work/files" > "$work/out.ctags" 2> "$work/err.ctags" ||
    die "ctags failed on $corpus: $(head -n 3 "$work/err.ctags")"
  "$read_floor" -j 1 --files0-from "$work/files0" > "$work/out.floor" ||
    die "the read floor failed on $corpus"
  [ "$(cat "$work/out.floor")" = "$count files, $bytes bytes" ] ||
    die "the read floor read $(cat "$work/out.floor"), not $count files, $bytes bytes"
}
own_tables=no
"$read_floor" --own-tables -j 2 --files0-from "$work/files0" > /dev/null 2>&1 &&
  own_tables=yes

# Peak RSS in KiB: the largest of three runs.
peak_rss() {
  local i peak=0 kib
  for i in 1 2 3; do
    /usr/bin/time -f '%M' -o "$work/rss" sh -c "exec $1" > /dev/null 2>&1 ||
      die "failed under /usr/bin/time: $1"
    kib=$(tail -n 1 "$work/rss")
    [ "$kib" -gt "$peak" ] && peak=$kib
  done
  echo "$peak"
}

check_runs
classes=$(wc -w < "$work/out.jdecls")
ctags_classes=$(wc -l < "$work/out.ctags")

# The median seconds of one command string.
paired=${PAIRED_RUNS:-$(dirname "$jdecls")/bench/paired_runs}
if command -v hyperfine > /dev/null; then
  timer="hyperfine -N, median of $runs after 1 warm-up"
  median() { median_hyperfine "$runs" "$work" "$1"; }
elif [ -x "$paired" ]; then
  timer="bench/paired_runs, median of $runs after 1 warm-up"
  median() { median_paired "$runs" "$paired" "$1"; }
else
  timer="date, median of $runs after 1 warm-up"
  median() { median_date "$runs" sh -c "$1"; }
fi
t_jdecls=$(median "$(cmd_jdecls)")
t_one=$(median "$(cmd_jdecls -j 1)")
t_ctags=$(median "$cmd_ctags")
t_cat=$(median "$cmd_cat")
t_floor=$(median "$(cmd_floor -j "$threads")")
t_floor_one=$(median "$(cmd_floor -j 1)")
[ $own_tables = yes ] && t_floor_own=$(median "$(cmd_floor -j "$threads" --own-tables)")
m_jdecls=$(peak_rss "$(cmd_jdecls)")
m_one=$(peak_rss "$(cmd_jdecls -j 1)")
m_ctags=$(peak_rss "$cmd_ctags")
m_cat=$(peak_rss "$cmd_cat")
m_floor=$(peak_rss "$(cmd_floor -j "$threads")")
m_floor_one=$(peak_rss "$(cmd_floor -j 1)")
[ $own_tables = yes ] && m_floor_own=$(peak_rss "$(cmd_floor -j "$threads" --own-tables)")

mb=$(echo "$bytes / 1000000" | bc -l)
row() {
  printf '%-16s %8.3f s %9.1f MB/s %9.1f MiB\n' "$1" "$2" \
    "$(echo "$mb / $2" | bc -l)" "$(echo "$3 / 1024" | bc -l)"
}
echo "corpus:   $corpus"
echo "files:    $count .java files, $bytes bytes"
echo "commit:   $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$here" diff --quiet HEAD 2>/dev/null || echo ' (with local changes)')"
echo "machine:  $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "timing:   $timer"
echo "found:    jdecls $classes names, ctags $ctags_classes tags"
printf '%-16s %10s %14s %13s\n' tool time throughput "peak RSS"
row "jdecls" "$t_jdecls" "$m_jdecls"
row "jdecls -j 1" "$t_one" "$m_one"
for j in ${JOBS:-}; do
  row "jdecls -j $j" "$(median "$(cmd_jdecls -j "$j")")" \
    "$(peak_rss "$(cmd_jdecls -j "$j")")"
done
row ctags "$t_ctags" "$m_ctags"
row cat "$t_cat" "$m_cat"
row "read floor" "$t_floor" "$m_floor"
[ $own_tables = yes ] && row "own-table floor" "$t_floor_own" "$m_floor_own"
row "floor -j 1" "$t_floor_one" "$m_floor_one"
printf 'default -j:  %s threads (the CPUs this process may use)\n' "$threads"
ratio() { printf '%-28s %6.2f\n' "$1" "$(echo "$2 / $3" | bc -l)"; }
echo "time / read floor:"
ratio "  jdecls" "$t_jdecls" "$t_floor"
[ $own_tables = yes ] && ratio "  jdecls (own-table floor)" "$t_jdecls" "$t_floor_own"
ratio "  jdecls -j 1 (floor -j 1)" "$t_one" "$t_floor_one"
ratio "  ctags (floor -j 1)" "$t_ctags" "$t_floor_one"
ratio "  cat (floor -j 1)" "$t_cat" "$t_floor_one"
printf 'speed-up jdecls -j 1 -> default: %.2f\n' "$(echo "$t_one / $t_jdecls" | bc -l)"
printf 'throughput jdecls/ctags: %.2f   (target >= 10)\n' "$(echo "$t_ctags / $t_jdecls" | bc -l)"
printf 'throughput jdecls/cat:   %.2f   (target >= 2)\n' "$(echo "$t_cat / $t_jdecls" | bc -l)"
