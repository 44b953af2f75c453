#!/usr/bin/env bash
# The stock posting benchmark: documents audited per second through the
# posting kernel (the kind's generated wrapper tst_sh, then the auditor's
# stamp, as the client does it) against a baseline that makes the same stock
# writes with plain statements, and against the same plain statements doing
# also what the audit does beyond those writes (the goods locked and their
# units checked, each movement recorded for its undo). pgbench drives the
# paths on the same server in the same run, with prepared statements, the same clients, the same
# duration and the very same documents; bench_stock_data prepares the
# database, checks every run and writes the scripts (see stock_bench_data.cpp
# for what each path sends). Run through scripts/bench, which builds it and
# starts the throwaway server:
#   bench/stock_bench.sh BUILD_FOLDER [options]
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: scripts/bench [--seconds S] [--repeat N] [--connections LIST] [--lines LIST] [--series]

Documents audited per second through the posting kernel, through plain
statements (the baseline) and through plain statements doing the same work as
the kernel's audit (the goods locked and their units checked, each movement
recorded for its undo), measured with pgbench against a throwaway server.

  --seconds S          length of each timed run (default 6)
  --repeat N           timed runs of each path, the paths taking turns;
                       the median counts (default 3)
  --connections LIST   comma-separated client counts (default 1,8)
  --lines LIST         comma-separated lines per document, 1 to 10000
                       (default 1,10,100,1000)
  --series             the growth series instead: the cost of an audit over
                       2000 audits of one session on an account set that starts
                       empty (beside a new connection every 100 audits), per
                       document at 10^4, 10^5 and 10^6 stock and history rows,
                       and per line from 10 to 10000 lines
  --help               this text

Every run starts from the same stock; after every run the stock must agree
with its history and with the lines of the documents audited, or the
benchmark stops with an error.

scripts/bench --grid runs the record set and grid benchmark instead
(scripts/bench --grid --help lists its options).
USAGE
}

fail() {
  echo "stock benchmark: $*" >&2
  exit 1
}

# A comma-separated list of whole numbers from 1 to `most`, as words.
number_list() {
  local text=$1 most=$2 option=$3 n parts out=()
  IFS=',' read -r -a parts <<<"$text"
  for n in "${parts[@]}"; do
    [[ "$n" =~ ^[0-9]+$ ]] && (( 10#$n >= 1 && 10#$n <= most )) \
      || fail "$option takes whole numbers from 1 to $most, not \"$n\""
    out+=("$((10#$n))")
  done
  (( ${#out[@]} > 0 )) || fail "$option names no number"
  echo "${out[@]}"
}

if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  usage
  exit 0
fi
[[ $# -ge 1 && "$1" != -* ]] || { usage >&2; exit 2; }
data="$1/bench/bench_stock_data"
shift

seconds=6
repeat=3
series=false
connections=(1 8)
lines=(1 10 100 1000)
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds)
      [[ "${2:-}" =~ ^[0-9]+$ ]] && (( 10#$2 >= 1 && 10#$2 <= 3600 )) \
        || { echo "stock benchmark: --seconds takes a whole number from 1 to 3600" >&2; exit 2; }
      seconds=$((10#$2)); shift 2 ;;
    --repeat)
      [[ "${2:-}" =~ ^[0-9]+$ ]] && (( 10#$2 >= 1 && 10#$2 <= 15 )) \
        || { echo "stock benchmark: --repeat takes a whole number from 1 to 15" >&2; exit 2; }
      repeat=$((10#$2)); shift 2 ;;
    --connections)
      list=$(number_list "${2:-}" 150 --connections) || exit 2
      read -r -a connections <<<"$list"; shift 2 ;;
    --lines)
      list=$(number_list "${2:-}" 10000 --lines) || exit 2
      read -r -a lines <<<"$list"; shift 2 ;;
    --series) series=true; shift ;;
    --help|-h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

[[ -x "$data" ]] || fail "$data is not built"
command -v pgbench >/dev/null || fail "pgbench not found (it comes with the PostgreSQL client)"
export PGHOST="${STOCKDESK_TEST_PGHOST:?the throwaway server is not running (scripts/testdb)}"
export PGPORT="$STOCKDESK_TEST_PGPORT" PGUSER="$STOCKDESK_TEST_PGUSER"

db="bench_stock_$$"
work=$(mktemp -d -t stockdesk-bench.XXXXXX)
cleanup() {
  dropdb --if-exists "$db" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
createdb -T stockdesk_test_template "$db"
"$data" seed "$db"
cores=$(nproc)

# Documents a run of `clients` connections at `size` lines is laid out for:
# what the fastest connection so far at that size (`best` documents a second)
# would audit, with a margin, and at first a guess; a run that still uses
# them all up gets twice as many (`floor`) and is repeated.
documents_for() {
  local size=$1 clients=$2 best=$3 floor=$4
  awk -v s="$seconds" -v l="$size" -v c="$clients" -v cores="$cores" -v b="$best" -v f="$floor" 'BEGIN {
    n = s * 3000 / (1 + l / 4)
    e = b * (c < cores ? c : cores) * s * 1.3
    if (e > n) n = e
    if (f > n) n = f
    n = int(n) + 1
    print (n > 1000000 ? 1000000 : n) }'
}

# One timed run of `path` (engine, baseline or same): sets tps, latency and
# processed, or asks for more documents (returns 3). Called where a failing
# command does not stop the script, so every step checks for itself.
run() {
  local path=$1 clients=$2 size=$3 threads=$2 log="$work/pgbench.log" audited
  while (( threads > cores || clients % threads != 0 )); do threads=$((threads - 1)); done
  "$data" reset "$db" || fail "putting the stock back failed"
  pgbench -n -M prepared -c "$clients" -j "$threads" -T "$seconds" \
    -D k=0 -D clients="$clients" -f "$work/$path-$size.sql" "$db" >"$log" 2>&1 \
    || { cat "$log" >&2; fail "pgbench failed on the $path path ($clients connections, $size lines)"; }
  processed=$(sed -n 's/^number of transactions actually processed: \([0-9]*\).*/\1/p' "$log")
  latency=$(sed -n 's/^latency average = \([0-9.]*\) ms$/\1/p' "$log")
  tps=$(sed -n 's/^tps = \([0-9.]*\) .*/\1/p' "$log")
  [[ -n "$processed" && -n "$latency" && -n "$tps" ]] \
    || { cat "$log" >&2; fail "could not read pgbench's report"; }
  local ok=true
  audited=$("$data" check "$db" 2>"$work/check.log") || ok=false
  [[ "$audited" =~ ^[0-9]+$ ]] || { cat "$work/check.log" >&2; fail "checking the $path run failed"; }
  # Documents beyond those laid out: the run measured nothing sound.
  (( audited < processed )) && return 3
  $ok || { cat "$work/check.log" >&2; fail "the $path path broke the stock ($clients connections, $size lines)"; }
  (( audited == processed )) || fail "$path path: $audited documents audited in $processed transactions"
  return 0
}

# Runs `path` at `clients` connections over documents of `size` lines,
# laying out more documents while a run uses them all up; sets tps and
# latency. `have` and `best` carry over between calls at one size.
measure() {
  local path=$1 clients=$2 size=$3 floor=0 need status
  while true; do
    need=$(documents_for "$size" "$clients" "$best" "$floor")
    if (( need > have )); then
      echo "laying out $need documents of $size lines..." >&2
      "$data" documents "$db" "$size" "$need"
      have=$need
    fi
    echo "$path, $clients connection(s), $size lines, ${seconds} s..." >&2
    status=0
    run "$path" "$clients" "$size" || status=$?
    (( status == 3 )) || break
    (( have < 1000000 )) || fail "more than 1000000 documents needed; shorten --seconds"
    floor=$((have * 2))
    echo "the documents were used up; running again with more" >&2
  done
  best=$(awk -v b="$best" -v t="$tps" -v c="$clients" 'BEGIN { print (t / c > b ? t / c : b) }')
}

# The median of runs given as "tps latency" words, by tps.
median_run() {
  printf '%s\n' "$@" | sort -g -k1,1 | awk '{ r[NR] = $0 } END { print r[int((NR + 1) / 2)] }'
}

# The runs' tps, given as "tps latency" words, in order, as one word "a/b/c".
run_list() {
  printf '%s\n' "$@" | awk '{ printf "%s%.1f", (NR > 1 ? "/" : ""), $1 } END { print "" }'
}

# Audits `count` documents of 10 lines through the kernel on an account set
# whose stock starts empty, from document 1 on, `every` audits a connection;
# prints each audit's time in microseconds, in order.
session_series() {
  local count=$1 every=$2 from=0 log
  "$data" empty "$db" || fail "emptying the stock failed"
  rm -f "$work"/series.*
  while (( from < count )); do
    pgbench -n -M prepared -c 1 -t "$every" -D k="$from" -D clients=1 -l --log-prefix="$work/series.$from" \
      -f "$work/engine-10.sql" "$db" >"$work/pgbench.log" 2>&1 \
      || { cat "$work/pgbench.log" >&2; fail "pgbench failed in the session series"; }
    cat "$work"/series."$from".* | awk '{ print $3 }'
    from=$((from + every))
  done
  local audited
  audited=$("$data" check "$db" 2>"$work/check.log") || { cat "$work/check.log" >&2; fail "the session series broke the stock"; }
  (( audited == count )) || fail "session series: $audited documents audited of $count"
}

if $series; then
  have=0
  best=0
  "$data" script engine 10 >"$work/engine-10.sql"
  "$data" script baseline 10 >"$work/baseline-10.sql"
  echo "laying out 2000 documents of 10 lines..." >&2
  "$data" documents "$db" 10 2000
  have=2000
  echo "session series: 2000 audits on one connection..." >&2
  session_series 2000 2000 >"$work/one.txt"
  echo "session series: 2000 audits, a new connection every 100..." >&2
  session_series 2000 100 >"$work/fresh.txt"
  echo
  echo "audits of one session on an account set that starts empty (10-line documents, 1 connection)"
  paste "$work/one.txt" "$work/fresh.txt" | awk '
    BEGIN { printf "%11s  %16s  %24s  %5s\n", "audits", "one session ms", "new connection/100 ms", "ratio" }
    { i = int((NR - 1) / 100); a[i] += $1; b[i] += $2; n[i]++ }
    END { for (j = 0; j in n; j++)
            printf "%5d-%5d  %16.2f  %24.2f  %5.2f\n", j * 100 + 1, j * 100 + n[j], a[j] / n[j] / 1000,
                   b[j] / n[j] / 1000, a[j] / b[j] }'

  sizes=()
  for rows in 10000 100000 1000000; do
    echo "stock and history of $rows rows..." >&2
    "$data" pad "$db" "$rows" || fail "padding the stock failed"
    measure engine 1 10
    row="$rows $tps $latency"
    measure baseline 1 10
    sizes+=("$row $tps $latency")
  done
  "$data" pad "$db" 1 || fail "taking the padding out failed"
  echo
  echo "per document by table size (10-line documents, 1 connection, ${seconds} s per run)"
  printf '%s\n' "${sizes[@]}" | awk '
    BEGIN { printf "%14s  %9s  %11s  %5s\n", "stock/history", "engine ms", "baseline ms", "ratio" }
    { printf "%14d  %9.2f  %11.2f  %5.2f\n", $1, $3, $5, $5 / $3 }'

  per_line=()
  for size in 10 100 1000 10000; do
    "$data" script engine "$size" >"$work/engine-$size.sql"
    have=0
    best=0
    measure engine 1 "$size"
    row="$size $latency"
    "$data" script baseline "$size" >"$work/baseline-$size.sql"
    measure baseline 1 "$size"
    per_line+=("$row $latency")
  done
  echo
  echo "per line by document size (1 connection; beyond 1000 lines a document's goods repeat)"
  printf '%s\n' "${per_line[@]}" | awk '
    BEGIN { printf "%6s  %9s  %14s  %16s  %5s\n", "lines", "engine ms", "engine ms/line", "baseline ms/line", "ratio" }
    { printf "%6d  %9.2f  %14.4f  %16.4f  %5.2f\n", $1, $2, $2 / $1, $3 / $1, $3 / $2 }'
  exit 0
fi

results=()
for size in "${lines[@]}"; do
  for path in engine baseline same; do "$data" script "$path" "$size" >"$work/$path-$size.sql"; done
  have=0
  best=0
  for clients in "${connections[@]}"; do
    # The paths take turns, so that a change in the machine's load between
    # runs falls on all; the median run of each counts.
    engine_runs=()
    baseline_runs=()
    same_runs=()
    for ((r = 1; r <= repeat; r++)); do
      measure engine "$clients" "$size"
      engine_runs+=("$tps $latency")
      measure baseline "$clients" "$size"
      baseline_runs+=("$tps $latency")
      measure same "$clients" "$size"
      same_runs+=("$tps $latency")
    done
    results+=("$clients $size $(median_run "${engine_runs[@]}") $(median_run "${baseline_runs[@]}")\
 $(median_run "${same_runs[@]}") $(run_list "${engine_runs[@]}") $(run_list "${baseline_runs[@]}")\
 $(run_list "${same_runs[@]}")")
  done
done

echo
echo "stock posting: documents audited per second, median of $repeat runs of ${seconds} s per path (the paths"
echo "taking turns; every run's figure under it), pgbench -M prepared, same documents"
echo "engine:    select tst_sh(number) and, when it answers 0, the header's audit stamp in one statement; commit"
echo "baseline:  stamp the header; lock the document's stock rows in (warehouse, goods) order;"
echo "           one statement updating all its stock rows and inserting their history rows; commit"
echo "same work: the baseline, and what the engine's audit does beyond those writes: lock the lines'"
echo "           goods and check their units before the stock rows, and record each line's movement"
echo "           for its undo in the moving statement"
echo
# Rows of results: connections, lines, engine, baseline and same-work docs/s and ms, each path's runs.
printf '%s\n' "${results[@]}" | awk '
  BEGIN {
    printf "%11s  %5s  %13s  %15s  %5s  %16s  %5s  %9s  %11s  %12s\n", "connections", "lines", "engine docs/s",
           "baseline docs/s", "ratio", "same work docs/s", "ratio", "engine ms", "baseline ms", "same work ms"
  }
  {
    ratio = $5 > 0 ? $3 / $5 : 0
    same = $7 > 0 ? $3 / $7 : 0
    printf "%11d  %5d  %13.1f  %15.1f  %5.2f  %16.1f  %5.2f  %9.2f  %11.2f  %12.2f\n", $1, $2, $3, $5, ratio,
           $7, same, $4, $6, $8
    gsub("/", " / ", $9); gsub("/", " / ", $10); gsub("/", " / ", $11)
    printf "%20s runs  %s  |  %s  |  %s\n", "", $9, $10, $11
    # Every row of up to 100 lines is held to at least 0.9 of the same
    # work, and the 100-line document of one connection to 20 ms as well;
    # each says whether it met its goal, and a miss is counted.
    if ($2 <= 100) {
      met = same >= 0.9
      notes = notes sprintf("%d-line documents, %d connection(s): %.2f of the baseline, %.2f of the same work " \
                            "(goal at least 0.9 of the same work: %s)\n", $2, $1, ratio, same, met ? "met" : "missed")
      if (!met) missed++
    }
    if ($1 == 1 && $2 == 100) {
      met = $4 < 20
      notes = notes sprintf("100-line documents, 1 connection: %.2f ms each (goal under 20 ms: %s)\n", $4,
                            met ? "met" : "missed")
      if (!met) missed++
    }
  }
  END {
    if (notes != "") printf "\n%s", notes
    # A missed goal is the benchmark'"'"'s exit status.
    exit missed > 0 ? 1 : 0
  }'
