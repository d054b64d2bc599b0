#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   bash scripts/test.sh          the optimised build
#   bash scripts/test.sh asan     the same suite under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/setup.sh test
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
