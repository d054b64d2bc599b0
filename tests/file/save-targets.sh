#!/usr/bin/env bash
# Where a save may land, tried as an ordinary user (as nobody when run by
# root, who ignores permissions):
#  - into a folder where the user may not create files, an existing file the
#    user may write is written in place;
#  - into a folder where the user may, the file is replaced whole;
#    either way the file keeps its mode and nothing else is left behind;
#  - in place on a full disk, the old file stays as it was (needs root to
#    mount a small file system; skipped otherwise);
#  - a named pipe stays a pipe and gets the bytes.
#   save-targets.sh PATH/TO/gascalc-batch INPUT.dtxt
set -euo pipefail
work=$(mktemp -d)
tiny=
cleanup() {
  [ -n "$tiny" ] && umount "$tiny" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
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
own() { [ ${#as_user[@]} -eq 0 ] || chown 65534:65534 "$@"; }

for folder in locked open; do
  mkdir "$work/$folder"
  echo "old" >"$work/$folder/out.dtxt"
  chmod 640 "$work/$folder/out.dtxt"
  own "$work/$folder/out.dtxt"
  if [ "$folder" = locked ]; then chmod 555 "$work/$folder"; else own "$work/$folder"; fi
  "${as_user[@]}" "$work/gascalc-batch" "$work/in.dtxt" "$work/$folder/out.dtxt" ||
    fail "$folder: the save failed"
  cmp -s "$work/expected.dtxt" "$work/$folder/out.dtxt" || fail "$folder: wrong content"
  mode=$(stat -c %a "$work/$folder/out.dtxt")
  [ "$mode" = 640 ] || fail "$folder: mode $mode, not 640"
  [ "$(ls -A "$work/$folder")" = out.dtxt ] || fail "$folder: left behind: $(ls -A "$work/$folder")"
  chmod 755 "$work/$folder"
done
echo "saved in place where the folder is locked, replaced where it is open; mode kept"

if [ ${#as_user[@]} -gt 0 ] && mkdir "$work/tiny" && mount -t tmpfs -o size=16k tmpfs "$work/tiny" 2>/dev/null; then
  tiny=$work/tiny
  chmod 755 "$tiny"
  mkdir "$tiny/locked"
  echo "old" >"$tiny/locked/out.dtxt"
  own "$tiny/locked/out.dtxt"
  chmod 555 "$tiny/locked"
  dd if=/dev/zero of="$tiny/filler" bs=4096 2>/dev/null || true
  # 300 rows of empty cells: more than the page the old text holds.
  printf 'big\r\n0\r\n0,6\r\n9\r\n300\r\n2' >"$work/big.dtxt"
  chmod 644 "$work/big.dtxt"
  if "${as_user[@]}" "$work/gascalc-batch" --allow-short "$work/big.dtxt" "$tiny/locked/out.dtxt" \
    2>"$work/err"; then
    fail "saved onto a full disk"
  fi
  grep -q "на диске нет места; старый файл не изменен" "$work/err" || fail "said: $(cat "$work/err")"
  [ "$(cat "$tiny/locked/out.dtxt")" = old ] || fail "the old file changed on a full disk"
  echo "a full disk leaves the old file as it was"
else
  echo "full disk: skipped (mounting a small file system needs root)"
fi

mkfifo "$work/pipe"
cat "$work/pipe" >"$work/from-pipe" &
reader=$!
"$work/gascalc-batch" "$work/in.dtxt" "$work/pipe" || fail "writing into a pipe failed"
wait "$reader"
[ -p "$work/pipe" ] || fail "the pipe was replaced"
cmp -s "$work/expected.dtxt" "$work/from-pipe" || fail "the pipe got other bytes"
echo "a named pipe stays a pipe"
