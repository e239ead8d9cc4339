#!/bin/sh
# Builds the Release program and the benchmark tools, generates the synthetic
# data (kept out of git) and prints the figures.
#   bench/breakfit/run.sh [READS] [GENES_FOR_WHOLE_RUN] [DATADIR] [FIRST_GENE]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
reads=${1:-5000000}
run_genes=${2:-10}
data=${3:-$root/bench/data/breakfit}
first=${4:-0}
build=${BREAKFIT_BUILD:-/tmp/build-breakfit-rel}  # a folder of your own when several trees share the machine

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF -DKORVAN_GUI=OFF > /dev/null
cmake --build "$build" --target breakfit breakfit_lib -j2 > /dev/null
lib=$(find "$build" -name libbreakfit_lib.a | head -n 1)
g++ -std=c++20 -O2 -o "$build/bf-generate" "$here/generate.cpp"
g++ -std=c++20 -O2 -I "$root/src/breakfit" -o "$build/bf-bench" "$here/bench.cpp" "$lib"
g++ -std=c++20 -O2 -I "$root/src/breakfit" -o "$build/bf-compare" "$here/compare.cpp" "$lib"

mkdir -p "$data"
if [ ! -f "$data/reads.aln" ]; then
  echo "generating $reads reads in $data" >&2
  "$build/bf-generate" "$data" "$reads" 2000
fi
"$build/bf-bench" "$data" "$run_genes" "$first"
