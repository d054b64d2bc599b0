#!/usr/bin/env bash
# Installs what running needs, builds the two programs, and starts the window.
#   bash scripts/run.sh [FILE.dtxt]
set -euo pipefail
cd -P "$(dirname "$0")/.."
bash scripts/setup.sh run

# Configure only when the build folder is missing or was made for another
# source folder; ninja itself reconfigures when a CMakeLists.txt changes.
if [ -f build/CMakeCache.txt ] &&
  ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$(pwd -P)" build/CMakeCache.txt; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
if [ ! -f build/CMakeCache.txt ] || [ ! -f build/build.ninja ]; then
  cmake --preset app
fi
cmake --build build --target gascalc gascalc-batch

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "The program is built (build/ui/gascalc) but needs a graphical session to start:" >&2
  echo "run this script from a desktop session (no DISPLAY or WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
exec build/ui/gascalc "$@"
