#!/usr/bin/env bash
# Saves in place (the folder forbids a new file) killed with SIGKILL at a
# random moment (half of them while the file is being written), over an old file shorter and one longer than the new: what
# each kill leaves, read back by the batch. The target: no file that loads
# in silence as something it is not.
#   bash bench/kill-during-save.sh [RUNS]
# RUNS (default 20) kills over each old file. The output is the largest the
# format allows (999,999 rows and the header row, about 54 MB). Programs come
# from $GASCALC_BUILD_DIR (default build/); this script builds nothing:
# ninja -C build make_network_file gascalc-batch. Run as root, it saves as
# the user nobody, since root may create files in any folder.
set -euo pipefail
runs=${1:-20}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bash bench/kill-during-save.sh [RUNS]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GASCALC_BUILD_DIR:-$root/build}
for program in "$build/bench/make_network_file" "$build/batch/gascalc-batch"; do
  [ -x "$program" ] || { echo "missing $program" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/gascalc-kill.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$build/batch/gascalc-batch" "$work/batch"
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

"$build/bench/make_network_file" 999998 "$work/in.dtxt"
"$work/batch" "$work/in.dtxt" "$work/new.dtxt"
"$build/bench/make_network_file" 1000 "$work/small.dtxt"
"$work/batch" "$work/small.dtxt" "$work/shorter.dtxt"
# Longer: the new file and lines after its last cell, which a reader ignores.
{ cat "$work/new.dtxt"; printf '\r\n'; head -c 20000000 /dev/zero | tr '\0' 'x'; } >"$work/longer.dtxt"
chmod 644 "$work"/*.dtxt
start=$(date +%s%N)
"$work/batch" "$work/in.dtxt" "$work/timed.dtxt"
took_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "a whole run takes ${took_ms} ms; kills fall at random within it"

mkdir "$work/locked"
[ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$work/locked"
for old in shorter longer; do
  declare -A seen=([whole]=0 [old]=0 [refused]=0 [announced]=0 [silent]=0)
  for ((run = 1; run <= runs; run++)); do
    chmod 755 "$work/locked"
    cp "$work/$old.dtxt" "$work/locked/out.dtxt"
    [ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$work/locked/out.dtxt"
    chmod 555 "$work/locked"
    "${as_user[@]}" "$work/batch" "$work/in.dtxt" "$work/locked/out.dtxt" 2>/dev/null &
    pid=$!
    # Half the kills at any moment of the run, half once the writing began
    # (the first byte turned to zero), within the next half second.
    if ((run % 2 == 0)); then
      while kill -0 "$pid" 2>/dev/null && ! cmp -s -n 1 "$work/locked/out.dtxt" /dev/zero; do
        sleep 0.005
      done
      sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", r / 32768 * 0.5 }')"
    else
      sleep "$(awk -v r="$RANDOM" -v t="$took_ms" 'BEGIN { printf "%.3f", r / 32768 * t / 1000 }')"
    fi
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if cmp -s "$work/locked/out.dtxt" "$work/new.dtxt"; then
      seen[whole]=$((seen[whole] + 1))
    elif cmp -s "$work/locked/out.dtxt" "$work/$old.dtxt"; then
      seen[old]=$((seen[old] + 1))
    elif ! "$work/batch" "$work/locked/out.dtxt" /dev/null 2>"$work/said"; then
      seen[refused]=$((seen[refused] + 1))
    elif [ -s "$work/said" ]; then
      seen[announced]=$((seen[announced] + 1))
    else
      seen[silent]=$((seen[silent] + 1))
    fi
  done
  echo "over a $old old file, $runs kills: whole ${seen[whole]}, old untouched ${seen[old]}," \
    "refused ${seen[refused]}, loaded with a warning ${seen[announced]}, loaded in silence ${seen[silent]}"
  unset seen
done
