#!/usr/bin/env bash
# The batch's whole run against the cheapest program that reads and writes
# the same bytes: iconv from cp1251 to UTF-8 and back. Both run on one file in
# one session, alternating, so that the machine's load hits both alike.
#   bash bench/compare-with-iconv.sh ROWS [RUNS] [METHOD]
# ROWS 1000000 means the largest file the format allows: 999,999 rows and
# the header row. RUNS (default 5) of each are timed after one untimed run of
# each. METHOD is the batch's --method: program (the default) or sp. The
# programs come from $GASCALC_BUILD_DIR (default build/); this script builds
# nothing: ninja -C build make_network_file gascalc-batch
# Targets: the batch's median wall time at most 1.5x iconv's; for the
# largest file also under 1 s, with a peak RSS at most 2x the file's size.
# Prints PASS or MISS for each and exits 0 either way; a missing program or a
# failed run exits 1. MB here are 10^6 bytes.
set -euo pipefail

usage() {
  echo "usage: bash bench/compare-with-iconv.sh ROWS [RUNS] [program|sp]" >&2
  exit 2
}
if [ $# -lt 1 ] || [ $# -gt 3 ]; then usage; fi
rows=$1
runs=${2:-5}
method=${3:-program}
[[ "$rows" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[ "$method" = program ] || [ "$method" = sp ] || usage

. "$(dirname "$0")/programs.sh"
command -v iconv >/dev/null || { echo "iconv is not installed" >&2; exit 1; }

largest=999999 # MaxRowCount less the header row
if [ "$rows" -eq 1000000 ]; then
  echo "1000000 rows: using the largest file, $largest rows and the header row"
  rows=$largest
fi
if [ "$rows" -gt "$largest" ]; then
  echo "ROWS must be at most $largest (or 1000000 for that)" >&2
  exit 2
fi

# GNU time gives the peak RSS; without it only wall time is measured.
gnu_time=
if [ -x /usr/bin/time ] && /usr/bin/time --version 2>&1 | grep -q GNU; then
  gnu_time=/usr/bin/time
else
  echo "GNU time (/usr/bin/time, Debian package 'time') is missing: wall time only, no peak RSS"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/gascalc-iconv.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
in=$tmp/in.dtxt

"$maker" "$rows" "$in"
size=$(stat -c %s "$in")
printf 'file: %d rows, %d bytes; method: %s\n' "$rows" "$size" "$method"

# Runs the command once; appends its wall seconds to $tmp/$1.wall and its
# peak RSS in KiB to $tmp/$1.rss. Wall time is taken here, to the
# microsecond: GNU time prints only hundredths.
measure() {
  local name=$1
  shift
  rm -f "$tmp/out"
  local start=$EPOCHREALTIME status=0
  if [ -n "$gnu_time" ]; then
    "$gnu_time" -o "$tmp/time" -f '%M' "$@" 2>"$tmp/$name.err" || status=$?
  else
    "$@" 2>"$tmp/$name.err" || status=$?
  fi
  local end=$EPOCHREALTIME
  if [ "$status" -ne 0 ]; then
    cat "$tmp/$name.err" >&2
    echo "$name failed with status $status" >&2
    exit 1
  fi
  calc "$end - $start" >>"$tmp/$name.wall"
  [ -z "$gnu_time" ] || tail -n 1 "$tmp/time" >>"$tmp/$name.rss"
}

calc() { awk "BEGIN { printf \"%.6f\n\", $1 }"; }
# Prints PASS when the awk condition holds, MISS otherwise.
verdict() { awk "BEGIN { print ($1) ? \"PASS\" : \"MISS\" }"; }
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
runs_of() { sort -g "$1" | awk '{ printf "%.3f ", $1 }'; }

batch_run=("$batch" --noise --method "$method" "$in" "$tmp/out")
# shellcheck disable=SC2016 # the inner shell expands "$1" and "$2"
iconv_run=(bash -c 'iconv -f cp1251 -t utf-8 "$1" | iconv -f utf-8 -t cp1251 >"$2"' _ "$in" "$tmp/out")

# One untimed run of each first loads the programs and libraries into the
# page cache.
measure batch "${batch_run[@]}"
measure iconv "${iconv_run[@]}"
rm -f "$tmp"/*.wall "$tmp"/*.rss
for ((i = 0; i < runs; i++)); do
  measure batch "${batch_run[@]}"
  measure iconv "${iconv_run[@]}"
done

batch_wall=$(median "$tmp/batch.wall")
iconv_wall=$(median "$tmp/iconv.wall")
ratio=$(calc "$batch_wall / $iconv_wall")

echo "runs: $runs of each, alternating"
printf 'gascalc-batch --noise --method %s: median %.3f s   (runs: %s)\n' "$method" "$batch_wall" "$(runs_of "$tmp/batch.wall")"
printf 'iconv round trip:      median %.3f s   (runs: %s)\n' "$iconv_wall" "$(runs_of "$tmp/iconv.wall")"
printf 'ratio batch/iconv: %.2f   target at most 1.5: %s\n' "$ratio" "$(verdict "$ratio <= 1.5")"
if [ "$rows" -eq "$largest" ]; then
  printf 'batch wall time: %.3f s   target under 1 s: %s\n' "$batch_wall" "$(verdict "$batch_wall < 1")"
fi
if [ -n "$gnu_time" ]; then
  batch_rss=$(sort -g "$tmp/batch.rss" | tail -n 1)
  iconv_rss=$(sort -g "$tmp/iconv.rss" | tail -n 1)
  multiple=$(calc "$batch_rss * 1024 / $size")
  printf 'batch peak RSS (largest of the runs): %.1f MB = %.2fx the file   (iconv round trip: %.1f MB)\n' \
    "$(calc "$batch_rss * 1024 / 1000000")" "$multiple" "$(calc "$iconv_rss * 1024 / 1000000")"
  if [ "$rows" -eq "$largest" ]; then
    echo "batch peak RSS target at most 2x the file: $(verdict "$multiple <= 2")"
  fi
elif [ "$rows" -eq "$largest" ]; then
  echo "batch peak RSS: not measured without GNU time; target at most 2x the file: not checked"
fi
exit 0
