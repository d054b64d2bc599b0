#!/usr/bin/env bash
# Starts the real program on a virtual X server and finds its main window by
# its caption: the program starts on the X11 platform, not only offscreen.
#   smoke.sh PATH/TO/gascalc
set -euo pipefail
program=$1
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" 2>/dev/null &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  if timeout 30 xdotool search --sync --onlyvisible --name "^Расчетная таблица$" >/dev/null; then
    echo "main window found"
    exit 0
  fi
  echo "main window not found" >&2
  exit 1' smoke "$program"
