#!/usr/bin/env bash
# Where a save may land, tried as an ordinary user (as nobody when run by
# root, who ignores permissions):
#  - into a folder where the user may not create files, an existing file the
#    user may write is written in place;
#  - into a folder where the user may, the file is replaced whole;
#    either way the file keeps its mode and nothing else is left behind;
#  - a read-only file is refused, though its folder allows a new file;
#  - in place on a full disk, the old file stays as it was (needs root to
#    mount a small file system; skipped otherwise);
#  - through a symbolic link to a writable file in a locked folder, the
#    target is written in place and the link stays a link;
#  - in place on a file system that reserves no space ahead (ext2), a save
#    that does not fit leaves the old file as it was, one that fits is made;
#  - a named pipe stays a pipe and gets the bytes.
#   save-targets.sh PATH/TO/gascalc-batch INPUT.dtxt
set -euo pipefail
work=$(mktemp -d)
tiny=
ext2=
cleanup() {
  [ -n "$tiny" ] && umount "$tiny" 2>/dev/null
  [ -n "$ext2" ] && umount "$ext2" 2>/dev/null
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

mkdir "$work/readonly"
echo "old" >"$work/readonly/out.dtxt"
chmod 444 "$work/readonly/out.dtxt"
own "$work/readonly" "$work/readonly/out.dtxt"
if "${as_user[@]}" "$work/gascalc-batch" "$work/in.dtxt" "$work/readonly/out.dtxt" 2>"$work/err"; then
  fail "a read-only file was replaced"
fi
grep -q "«out.dtxt»: нет доступа" "$work/err" || fail "read-only said: $(cat "$work/err")"
[ "$(cat "$work/readonly/out.dtxt")" = old ] || fail "the read-only file changed"
[ "$(ls -A "$work/readonly")" = out.dtxt ] || fail "read-only: left behind: $(ls -A "$work/readonly")"
echo "a read-only file is refused, though its folder allows a new file"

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

mkdir "$work/links" "$work/links/locked"
echo "old" >"$work/links/locked/target.dtxt"
chmod 666 "$work/links/locked/target.dtxt"
chmod 555 "$work/links/locked"
ln -s locked/target.dtxt "$work/links/link.dtxt"
own "$work/links"
"${as_user[@]}" "$work/gascalc-batch" "$work/in.dtxt" "$work/links/link.dtxt" 2>"$work/err" ||
  fail "through a link: $(cat "$work/err")"
[ -L "$work/links/link.dtxt" ] || fail "the link was replaced"
cmp -s "$work/expected.dtxt" "$work/links/locked/target.dtxt" || fail "the link's target: wrong content"
[ "$(stat -c %a "$work/links/locked/target.dtxt")" = 666 ] || fail "the link's target lost its mode"
chmod 755 "$work/links/locked"
echo "a link is followed to its target, whose folder decides how it is written"

# 5,000 rows of empty cells: about 135 KB once written.
printf 'big\r\n0\r\n0,6\r\n9\r\n5000\r\n2' >"$work/huge.dtxt"
chmod 644 "$work/huge.dtxt"
if [ ${#as_user[@]} -gt 0 ] && command -v mkfs.ext2 >/dev/null && mkdir "$work/ext2" &&
  truncate -s 1M "$work/ext2.img" && mkfs.ext2 -q -b 1024 -F "$work/ext2.img" &&
  mount -o loop "$work/ext2.img" "$work/ext2" 2>/dev/null; then
  ext2=$work/ext2
  mkdir "$ext2/locked"
  "$work/gascalc-batch" --allow-short "$work/big.dtxt" "$ext2/locked/out.dtxt" 2>/dev/null
  cp "$ext2/locked/out.dtxt" "$work/old.dtxt"
  own "$ext2/locked/out.dtxt"
  chmod 555 "$ext2/locked"
  free=$(df -k --output=avail "$ext2" | tail -1)
  dd if=/dev/zero of="$ext2/filler" bs=1k count=$((free - 80)) 2>/dev/null
  if "${as_user[@]}" "$work/gascalc-batch" --allow-short "$work/huge.dtxt" "$ext2/locked/out.dtxt" \
    2>"$work/err"; then
    fail "ext2: saved what does not fit"
  fi
  grep -q "на диске нет места; старый файл не изменен" "$work/err" || fail "ext2 said: $(cat "$work/err")"
  cmp -s "$work/old.dtxt" "$ext2/locked/out.dtxt" || fail "ext2: the old file changed"
  "${as_user[@]}" "$work/gascalc-batch" "$work/in.dtxt" "$ext2/locked/out.dtxt" 2>"$work/err" ||
    fail "ext2: a save that fits failed: $(cat "$work/err")"
  cmp -s "$work/expected.dtxt" "$ext2/locked/out.dtxt" || fail "ext2: wrong content"
  echo "without space reserved ahead, a save that does not fit leaves the old file as it was"
else
  echo "ext2: skipped (mounting a file system image needs root and a loop device)"
fi

mkfifo "$work/pipe"
cat "$work/pipe" >"$work/from-pipe" &
reader=$!
"$work/gascalc-batch" "$work/in.dtxt" "$work/pipe" || fail "writing into a pipe failed"
wait "$reader"
[ -p "$work/pipe" ] || fail "the pipe was replaced"
cmp -s "$work/expected.dtxt" "$work/from-pipe" || fail "the pipe got other bytes"
echo "a named pipe stays a pipe"
