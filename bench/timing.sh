# Median wall-clock times for the benchmark scripts; sourced, not run.
# Both print the median in seconds on standard output, after one warm-up
# run, and call the caller's die on a failed run.

# median_hyperfine RUNS WORK_DIR COMMAND: COMMAND is one string that
# hyperfine -N splits into words itself.
median_hyperfine() {
  hyperfine -N --style none --warmup 1 --runs "$1" \
    --export-csv "$2/hf.csv" "$3" > "$2/hf.log" 2>&1 ||
    die "hyperfine failed on: $3
$(tail -n 5 "$2/hf.log")"
  # Columns: command,mean,stddev,median,user,system,min,max
  awk -F, 'NR == 2 { print $(NF - 4) }' "$2/hf.csv"
}

# median_date RUNS COMMAND ARG...: the fallback when hyperfine is missing,
# timed with date around each run.  The command is run by bash, whose exec
# has the whole ARG_MAX, so no launcher is needed.
median_date() {
  local i start end runs=$1
  shift
  "$@" > /dev/null || die "failed: $1"
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    "$@" > /dev/null || die "failed: $1"
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
  done | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

# median_paired RUNS PAIRED_RUNS COMMAND: COMMAND is one string of words
# quoted for the shell, which bench/paired_runs starts itself (no shell
# around the timed run), after one warm-up.  Seconds, as the others give.
median_paired() {
  local runs=$1 paired=$2 log
  log=$(eval "set -- $3"; "$paired" -n "$runs" "$@" 2>&1) ||
    die "paired_runs failed on: $3
$log"
  echo "$log" | awk 'NR == 2 { printf "%.6f\n", $1 / 1000 }'
}
