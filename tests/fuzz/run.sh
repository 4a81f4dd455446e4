#!/usr/bin/env bash
# Builds the fuzz target with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs it on a seed corpus made from examples/ and a few files of the
# Java corpus in $JAVA_CORPUS, by default ../shared/corpus beside the
# repository; without it the seeds are examples/ alone, and the script says
# so.
#
#   tests/fuzz/run.sh SECONDS [JOBS] [WORK_DIR]
#
# Findings (crash-*, leak-*, timeout-*) are left in WORK_DIR/findings and
# make the script fail.
set -euo pipefail
seconds=${1:?usage: tests/fuzz/run.sh SECONDS [JOBS] [WORK_DIR]}
jobs=${2:-1}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${3:-$root/build-fuzz/run}
build=$root/build-fuzz

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DJDECLS_FUZZ=ON -DBUILD_TESTING=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target jdecls_fuzz > /dev/null

mkdir -p "$work/corpus" "$work/seeds" "$work/findings"
cp "$root"/examples/*.java "$root"/examples/*/*.java "$root"/examples/*/*/*.java \
  "$work/seeds/" 2>/dev/null || true
# The hostile shapes, cut to fit -max_len: long dotted names (an import, a
# field type, a package before many classes), many brackets, many parameters.
hostile() { awk -v n="$2" "BEGIN { $3 }" > "$work/seeds/hostile_$1.java"; }
hostile import 20000 'printf "import a"; for (i = 1; i < n; i++) printf ".a"; print "; class Z {}"'
hostile field_type 20000 'printf "class Z { a"; for (i = 1; i < n; i++) printf ".a"; print " x; }"'
hostile brackets 20000 'printf "class Z { int"; for (i = 0; i < n; i++) printf "[]"; print " x; }"'
hostile parameters 5000 'printf "class Z { void f(int a0"; for (i = 1; i < n; i++) printf ", int a%d", i; print ") {} }"'
hostile package_line 4000 'printf "package "; for (i = 0; i < 20000; i++) printf "p"; print ";"; for (i = 0; i < n; i++) print "class C{}"'
# Where parses stop: a quote before each kind of line end, at the end of a
# long line too, and the end of input inside a comment.
printf "class'\nc" > "$work/seeds/stop_lf.java"
printf "class A {}\r\n'\r/" > "$work/seeds/stop_cr.java"
printf "class A { char c = '\\\\\n'; }\n'\\\\u000a" > "$work/seeds/stop_escapes.java"
hostile stop_long_line 2000 'printf "class A {}"; for (i = 0; i < n; i++) printf " "; printf "\047\r/"'
printf 'class A {} /* \n\r\n' > "$work/seeds/stop_comment.java"
corpus=${JAVA_CORPUS:-$root/../shared/corpus}
if [ -d "$corpus" ]; then
  find "$corpus" -name '*.java' -size -20k | sort | awk 'NR % 250 == 1' |
    while read -r f; do cp "$f" "$work/seeds/$(echo "$f" | tr / _)"; done
else
  echo "run.sh: no Java corpus at $corpus (set JAVA_CORPUS); seeding from examples/ only" >&2
fi

cd "$work/findings"
rm -f crash-* leak-* timeout-* oom-* fuzz-*.log
status=0
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$build/tests/fuzz/jdecls_fuzz" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=65536 -jobs="$jobs" -workers="$jobs" \
  -print_final_stats=1 "$work/corpus" "$work/seeds" > "$work/fuzz.log" 2>&1 || status=$?
tail -n 20 "$work/fuzz.log"
if [ -n "$(ls crash-* leak-* timeout-* oom-* 2>/dev/null)" ] || [ "$status" -ne 0 ]; then
  echo "fuzzing found a problem; see $work/findings and $work/fuzz.log" >&2
  exit 1
fi
