#!/usr/bin/env bash
# Starts the real program on a virtual X server, with no locale set as on a
# fresh machine, and looks at it as the desktop does:
#  - the main window is found by its caption, which reads right in both of
#    X11's title properties, carries its icon and tells its least size;
#  - a calculation file named on the command line loads without a message,
#    and a damaged one is refused with the load's message box;
#  - a recovery copy left in the state folder is offered back at start-up.
#   smoke.sh PATH/TO/gascalc DATA_FOLDER
set -euo pipefail
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
env -i PATH="$PATH" HOME="${HOME:-/root}" XDG_STATE_HOME="$state" SMOKE_PROGRAM="$1" SMOKE_DATA="$2" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
set -u
caption="Расчетная таблица"
pid=
stop() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; pid=; }
trap stop EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

start() {  # the program with arguments; waits for its main window
  "$SMOKE_PROGRAM" "$@" 2>/dev/null &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^${caption}\$" | head -n 1)
  [ -n "$window" ] || fail "main window not found (arguments: $*)"
}
# The error box is titled with the program name.
box_shows() { timeout "$1" xdotool search --sync --onlyvisible --name "^gascalc\$" >/dev/null; }

start
for property in WM_NAME _NET_WM_NAME; do
  value=$(LC_ALL=C.UTF-8 xprop -id "$window" -notype "$property")
  [ "$value" = "$property = \"$caption\"" ] || fail "$value"
done
xprop -id "$window" -len 16 _NET_WM_ICON | grep -q "^_NET_WM_ICON(CARDINAL)" || fail "no window icon"
# The least size the window manager is told is the laid-out size: a drag
# can only make the window larger.
xprop -id "$window" WM_NORMAL_HINTS | grep -q "program specified minimum size: 705 by 497" ||
  fail "least size: $(xprop -id "$window" WM_NORMAL_HINTS)"
echo "main window found, caption, icon and least size right"
stop

start "$SMOKE_DATA/network-high.dtxt"
if box_shows 3; then fail "a message came up loading a good file"; fi
stop
start "$SMOKE_DATA/malformed/rows-1.dtxt"
box_shows 30 || fail "no message for a damaged file"
echo "files named on the command line: loaded, or refused with a message"
stop

mkdir -p "$XDG_STATE_HOME/gascalc"
copy="$XDG_STATE_HOME/gascalc/1-1-1"
cp "$SMOKE_DATA/network-high.dtxt" "$copy.dtxt"
# A copy is whole with its description, which names the size and the time of
# the calculation it describes and has a bit for each of its cells.
rows=$(sed -n 5p "$copy.dtxt" | tr -d "\r")
printf "{\"rows\":%s,\"emptyCells\":\"%s\",\"name\":\"1\",\"calculationSize\":%s,\"calculationModified\":\"%s\"}" \
  "$rows" "$(head -c $(( (rows * 9 + 7) / 8 )) /dev/zero | base64 -w0)" \
  "$(stat -c %s "$copy.dtxt")" "$(stat -c %.9Y "$copy.dtxt" | tr -d .)" >"$copy.json"
start
timeout 30 xdotool search --sync --onlyvisible --name "^gascalc\$" >/dev/null ||
  fail "no question for a recovery copy left behind"
echo "a recovery copy left behind is offered back at start-up"
'
