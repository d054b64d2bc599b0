#!/usr/bin/env bash
# Fails when clang-format would change any of the project's C++ sources.
#   bash scripts/check-format.sh          check
#   bash scripts/check-format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find calc scheme file report ui batch tests bench fuzz \
  \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
fi
