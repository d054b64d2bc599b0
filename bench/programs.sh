# Sourced by the benchmark scripts: the programs they run, from the build
# folder (GASCALC_BUILD_DIR, or build/ beside the sources), or a word on
# how to build them.
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GASCALC_BUILD_DIR:-$root/build}
maker=$build/bench/make_network_file
batch=$build/batch/gascalc-batch
for program in "$maker" "$batch"; do
  if [ ! -x "$program" ]; then
    echo "missing $program; build it: ninja -C $build make_network_file gascalc-batch" >&2
    exit 1
  fi
done
