#!/usr/bin/env bash
# Builds the fuzzers with clang and runs one of them on its corpus.
#   bash scripts/fuzz.sh [reader|batch] [SECONDS]      (default: reader, 300)
# reader: the calculation-file reader and its way round;
# batch:  the batch's whole path, seeded with the reader's corpus too.
# New inputs that reach new code are added to fuzz/corpus/TARGET; crashes are
# left in build-fuzz/ as crash-* files.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-reader}
seconds=${2:-300}
case "$target" in
  reader) program=dtxt_reader_fuzz; seeds=(../tests/data) ;;
  batch) program=batch_path_fuzz; seeds=(../fuzz/corpus/reader ../tests/data) ;;
  *) echo "usage: bash scripts/fuzz.sh [reader|batch] [SECONDS]" >&2; exit 2 ;;
esac
bash scripts/setup.sh test
for package in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    as_root=(); [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q "$package" </dev/null
  fi
done
cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p "fuzz/corpus/$target"
cd build-fuzz
"./fuzz/$program" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  "../fuzz/corpus/$target" "${seeds[@]}"
