#!/usr/bin/env bash
# Saving as an ordinary user (as nobody when run by root, who ignores
# permissions):
#  - into a folder where the user may not create files, an existing file the
#    user may write is written in place;
#  - into a folder where the user may, the file is replaced whole;
# and either way the file keeps its mode and nothing else is left behind.
#   unprivileged-save.sh PATH/TO/gascalc-batch INPUT.dtxt
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A copy the user can reach, wherever the build folder lies.
cp "$1" "$work/gascalc-batch"
cp "$2" "$work/in.dtxt"
chmod 644 "$work/in.dtxt"
"$work/gascalc-batch" "$work/in.dtxt" "$work/expected.dtxt"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
for folder in locked open; do
  mkdir "$work/$folder"
  echo "old" >"$work/$folder/out.dtxt"
  chmod 640 "$work/$folder/out.dtxt"
  if [ ${#as_user[@]} -gt 0 ]; then
    chown 65534:65534 "$work/$folder/out.dtxt"
    [ "$folder" = open ] && chown 65534:65534 "$work/$folder"
  fi
  [ "$folder" = locked ] && chmod 555 "$work/$folder"
  "${as_user[@]}" "$work/gascalc-batch" "$work/in.dtxt" "$work/$folder/out.dtxt" ||
    { echo "$folder: the save failed" >&2; exit 1; }
  cmp "$work/expected.dtxt" "$work/$folder/out.dtxt" || { echo "$folder: wrong content" >&2; exit 1; }
  mode=$(stat -c %a "$work/$folder/out.dtxt")
  [ "$mode" = 640 ] || { echo "$folder: mode $mode, not 640" >&2; exit 1; }
  [ "$(ls -A "$work/$folder")" = out.dtxt ] || { echo "$folder: left behind: $(ls -A "$work/$folder")" >&2; exit 1; }
  chmod 755 "$work/$folder"
done
echo "saved in place where the folder is locked, replaced where it is open; mode kept"
