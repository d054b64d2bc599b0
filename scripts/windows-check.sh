#!/usr/bin/env bash
# The installed program checked under wine, inside the X server and the wine
# prefix that `bash scripts/windows.sh check` sets up:
#   bash scripts/windows-check.sh SETUP.exe REPO LINUX-BATCH CHECK-FOLDER
# Installs silently for the current user and uninstalls again, checking the
# files, the file type in the user's classes and that nothing is left. Then
# installs silently for all users (wine's HKEY_CLASSES_ROOT shows the
# machine's classes only, so a file type is opened through there); runs the
# installed batch on every test network and compares what it writes, and its
# exit status, with the Linux batch's; writes a PDF and reads it back; opens a
# calculation through its file type, as a double click does, and takes a
# screenshot of the window; types a network into a new calculation, saves it
# and compares it with the Linux batch's calculation of it, with another
# screenshot; uninstalls silently and checks that nothing is left.
set -euo pipefail

setup=$1 repo=$2 linux_batch=$3 check=$4
fail() {
  echo "Windows check: $*" >&2
  wineserver -k 2>/dev/null || true
  exit 1
}
# A Linux path as wine names it.
winpath() {
  local path
  path=$(cd -P "$(dirname "$1")" && pwd)/$(basename "$1")
  echo "Z:${path//\//\\}"
}

# Waits for the program's main window, drawn and settled, and sets `window`;
# WHAT says how it was opened, for the failure.
wait_for_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Расчетная таблица$' |
    head -n 1) || true
  [ -n "$window" ] || fail "the window did not open${1:+ $1}"
  sleep 5
}

# Installs for MODE (CurrentUser or AllUsers) and sets `installed`, the
# folder as this machine names it; ROOT is where the classes are written.
install() {
  local mode=$1 root=$2 base installed_win
  echo "Check: installing $(basename "$setup") silently, /$mode"
  wine "$setup" /S "/$mode" || fail "the installer ended with $?"
  if [ "$mode" = CurrentUser ]; then
    base=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')\\Programs
  else
    base=$(wine cmd /c 'echo %ProgramW6432%' 2>/dev/null | tr -d '\r')
  fi
  installed_win="$base\\gascalc"
  installed=$(winepath -u "$installed_win" 2>/dev/null | tr -d '\r')
  [ -f "$installed/gascalc.exe" ] && [ -f "$installed/gascalc-batch.exe" ] ||
    fail "no programs in $installed"
  wine reg query "$root\\Software\\Classes\\.dtxt" /ve 2>/dev/null | grep -q 'gascalc.calculation' ||
    fail "the .dtxt file type is not registered in $root"
  echo "Installed in $installed_win ($(du -sh "$installed" | cut -f1)); .dtxt registered in $root"
}

uninstall() {
  local mode=$1 root=$2
  echo "Check: uninstalling silently, /$mode"
  wine "$installed/uninstall.exe" /S "/$mode" || fail "the uninstaller ended with $?"
  # The uninstaller runs on from a copy of itself; wait until it is done.
  for _ in $(seq 30); do
    [ -e "$installed" ] || break
    sleep 1
  done
  [ ! -e "$installed" ] || fail "left behind: $(find "$installed" | head -5 | tr '\n' ' ')"
  for key in 'Software\Classes\gascalc.calculation' 'Software\Classes\.dtxt' 'Software\gascalc' \
    'Software\Microsoft\Windows\CurrentVersion\Uninstall\gascalc'; do
    if wine reg query "$root\\$key" >/dev/null 2>&1; then fail "$root\\$key is still there"; fi
  done
  echo "Uninstalled: the folder, the file type and the uninstall entry are gone"
}

install CurrentUser HKCU
uninstall CurrentUser HKCU
install AllUsers HKLM

echo "Check: the installed batch against the Linux batch, on every test network"
same=0
for input in "$repo"/tests/data/*.dtxt "$repo"/tests/data/malformed/*; do
  [ -f "$input" ] || continue
  name=$(basename "$input")
  wine_status=0
  linux_status=0
  wine "$installed/gascalc-batch.exe" "$(winpath "$input")" \
    "$(winpath "$check/windows")\\$name.out" >/dev/null 2>&1 || wine_status=$?
  "$linux_batch" "$input" "$check/linux/$name.out" >/dev/null 2>&1 || linux_status=$?
  [ "$wine_status" -eq "$linux_status" ] ||
    fail "$name: exit status $wine_status under wine, $linux_status on Linux"
  if [ "$linux_status" -eq 0 ]; then
    cmp -s "$check/windows/$name.out" "$check/linux/$name.out" ||
      fail "$name: the written calculation differs from the Linux batch's"
  fi
  same=$((same + 1))
done
echo "The same bytes and exit status as the Linux batch on $same test networks"

echo "Check: a PDF written by the installed batch"
pdf=$check/windows/network-high.pdf
wine "$installed/gascalc-batch.exe" --pdf "$(winpath "$check/windows")\\network-high.pdf" \
  "$(winpath "$repo/tests/data/network-high.dtxt")" >/dev/null 2>&1 ||
  fail "the batch wrote no PDF"
text=$(pdftotext -enc UTF-8 "$pdf" -)
for part in 'Гидравлический расчет газопровода' 'Таблица гидравлического расчета' \
  'Расчетная схема газопровода' 'Ду50 57×3,5'; do
  grep -qF "$part" <<<"$text" || fail "the PDF lacks «$part»"
done
pdffonts "$pdf" | grep -q 'LiberationSerif' || fail "the PDF has not the document's face"
echo "The PDF reads back: $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') pages, Liberation faces"

echo "Check: a calculation opened through its file type, as a double click does"
cp "$repo/tests/data/network-high.dtxt" "$check/windows/открыть.dtxt"
wine start /unix "$check/windows/открыть.dtxt" >/dev/null 2>&1 &
wait_for_window "with the calculation"
import -window root "$check/window.png"
wineserver -k 2>/dev/null || true
wait || true

echo "Check: a network typed into a new calculation, calculated and saved"
# As a user does it, by the mouse and keys, at the places the window lays
# its controls and pickers out at (offsets from the window's corner): a new
# calculation named, the high-pressure category and 0,6 MPa at the tie-in;
# row 1 300 m3/h over 500 m of polyethylene SDR 11 d110; row 2 from node 2,
# 200 m3/h over 400 m of SDR 11 d63; saved as typed.dtxt. PACE (1, 2 …)
# multiplies every wait, for a machine slower to answer.
type_network() {
  local pace=$1
  rm -f "$check/windows/typed.dtxt"
  (cd "$check/windows" && exec wine "$installed/gascalc.exe") >/dev/null 2>&1 &
  wait_for_window
  eval "$(xdotool getwindowgeometry --shell "$window")"
  pause() { sleep "$(awk "BEGIN { print $1 * $pace }")"; }
  click() {
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    pause "${3:-1}"
  }
  type_in() {
    xdotool type --delay 100 "$1"
    xdotool key Return
    pause 1
  }
  click 20 9               # Файл
  click 71 32 2            # Новый расчет
  xdotool type --delay 100 '17-2026'
  pause 0.5
  click 312 256 2          # OK
  click 348 62             # the category selector
  click 316 83             # высокого давления
  click 348 94             # the tie-in pressure
  xdotool type --delay 100 '0,6'
  pause 1
  click 221 201 && type_in 300  # row 1: flow
  click 299 201 && type_in 500  # length
  click 379 201            # material: полиэтилен
  click 458 201 2          # diameter: the SDR picker
  click 527 249 2          # SDR 11
  click 483 315            # d110
  click 106 223 2          # row 2: the start-node picker
  click 82 264             # node 2
  click 221 219 && type_in 200
  click 299 219 && type_in 400
  click 458 219 2          # the SDR picker (the material carries over)
  click 527 265 2          # SDR 11
  click 483 265            # d63
  import -window root "$check/window-typed.png"
  click 20 9               # Файл
  click 71 54 3            # Сохранить как
  xdotool type --delay 100 'typed'
  pause 0.5
  click 622 383 3          # Сохранить
  wineserver -k 2>/dev/null || true
  wait || true
}

# Whether the typed network is the one meant: its two rows end at 0,60 and
# the second starts there.
typed=$check/windows/typed.dtxt
typed_as_meant() {
  [ -s "$typed" ] && [ "$(grep -c '^0,60' "$typed")" = 3 ]
}
type_network 1
if ! typed_as_meant; then
  # Keys and clicks sent to a window are not always taken as fast as they
  # come: once more, at half the pace, before the check fails.
  echo "The typed network is not the one meant; its table:"
  if [ -s "$typed" ]; then "$linux_batch" --csv "$typed" - 2>&1 | head -n 4 || true; fi
  echo "Typing it once more, at half the pace"
  cp "$check/window-typed.png" "$check/window-typed-first.png" 2>/dev/null || true
  type_network 2
fi
[ -s "$typed" ] || fail "the typed network was not saved"
# What the window calculated is what the Linux batch calculates from it.
"$linux_batch" "$typed" >"$check/linux/typed.dtxt" ||
  fail "the Linux batch refused the typed network"
cmp -s "$typed" "$check/linux/typed.dtxt" ||
  fail "the window's calculation of the typed network differs from the Linux batch's"
if ! typed_as_meant; then
  "$linux_batch" --csv "$typed" - 2>&1 | head -n 4 || true
  fail "the typed network has not its end pressures (its table above; the window: $check/window-typed.png)"
fi
echo "The typed network, calculated in the window, is the Linux batch's calculation byte for byte"
echo "Screenshots of the window: $check/window.png, and the typed network, $check/window-typed.png"

uninstall AllUsers HKLM
wineserver -k 2>/dev/null || true
