#!/usr/bin/env bash
# The batch's calculation document for a network of ROWS rows, as a PDF
# (--pdf) or as the scheme's DXF drawing (--dxf): its wall time, its peak
# RSS, and its pages or size.
#   bash bench/batch-document.sh pdf|dxf ROWS
# ROWS 1000000 means the largest file the format allows (999,999 rows and
# the header row). The programs come from $GASCALC_BUILD_DIR (default
# build/); this script builds nothing: ninja -C build make_network_file
# gascalc-batch. Targets for the largest file: the PDF under 60 s and
# 200 MB, the DXF under 400 MB. Prints PASS or MISS for each and exits 0
# either way; a missing program or a failed run exits 1. MB here are 10^6
# bytes.
set -euo pipefail

if [ $# -ne 2 ] || ! [[ "$1" =~ ^(pdf|dxf)$ ]] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash bench/batch-document.sh pdf|dxf ROWS" >&2
  exit 2
fi
kind=$1
rows=$2
. "$(dirname "$0")/programs.sh"
if ! { [ -x /usr/bin/time ] && /usr/bin/time --version 2>&1 | grep -q GNU; }; then
  echo "GNU time (/usr/bin/time, Debian package 'time') is needed for the peak RSS" >&2
  exit 1
fi
largest=999999
[ "$rows" -ne 1000000 ] || rows=$largest
if [ "$rows" -gt "$largest" ]; then
  echo "ROWS must be at most $largest (or 1000000 for that)" >&2
  exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/gascalc-$kind.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
out=$tmp/out.$kind
"$maker" "$rows" "$tmp/in.dtxt"
start=$EPOCHREALTIME
/usr/bin/time -o "$tmp/time" -f '%M' "$batch" --noise "--$kind" "$out" "$tmp/in.dtxt" 2>/dev/null
end=$EPOCHREALTIME
wall=$(awk "BEGIN { printf \"%.1f\", $end - $start }")
rss=$(awk "BEGIN { printf \"%.1f\", $(tail -n 1 "$tmp/time") * 1024 / 1000000 }")
pages=
[ "$kind" = dxf ] || pages=", $(pdfinfo "$out" 2>/dev/null | awk '/^Pages:/ { print $2 }') pages"
printf 'gascalc-batch --noise --%s, %d rows: %s s, peak RSS %s MB%s, %d bytes\n' \
  "$kind" "$rows" "$wall" "$rss" "$pages" "$(stat -c %s "$out")"
if [ "$rows" -eq "$largest" ]; then
  verdict() { awk "BEGIN { print ($1) ? \"PASS\" : \"MISS\" }"; }
  if [ "$kind" = pdf ]; then
    echo "target under 60 s: $(verdict "$wall < 60")   target under 200 MB: $(verdict "$rss < 200")"
  else
    echo "target under 400 MB: $(verdict "$rss < 400")"
  fi
fi
