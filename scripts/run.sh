#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
program=build/ui/gascalc
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "Built the calculation core, its tests and benchmarks; the window program is not part of the project yet."
