#!/usr/bin/env bash
# Builds the file reader's fuzzer with clang and runs it on the corpus.
#   bash scripts/fuzz.sh [SECONDS]      (default 300)
# New inputs that reach new code are added to fuzz/corpus; crashes are left in
# build-fuzz/ as crash-* files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
for package in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    as_root=(); [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "$package" </dev/null
  fi
done
cmake --preset fuzz
cmake --build --preset fuzz
seconds=${1:-300}
cd build-fuzz
./fuzz/dtxt_reader_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  ../fuzz/corpus ../tests/data
