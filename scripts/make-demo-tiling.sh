#!/usr/bin/env bash
# Regenerates the demo's tiling-array dataset (demo/tiling/bpmap,
# demo/tiling/cel) and its truth (demo/tiling_truth.cod) on the demo genome,
# with the make_demo_tiling program of a build. The same bytes every time.
#   scripts/make-demo-tiling.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
cmake --build "$build" --target make_demo_tiling > /dev/null
genome=$(mktemp -d)
trap 'rm -rf "$genome"' EXIT
scripts/make-demo-genome.sh "$genome"
mkdir -p demo/tiling/bpmap demo/tiling/cel
"$build/bin/make_demo_tiling" "$genome" demo
