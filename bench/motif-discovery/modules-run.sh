#!/usr/bin/env bash
# The module benchmark, by hand: sets of sequences with planted modules
# (one site of each demo motif) against the same motifs planted alone,
# scanned by MistalScan with the two matrices and searched by Mistal without
# them; each call line is scored against the truth by modules-score.py.
# Usage: bench/motif-discovery/modules-run.sh KORVAN_TOOLS [SEQUENCES LENGTH SEEDS...]
# (a Release build's korvan-tools; defaults 100 sequences of 300 bases,
# seeds 1 2 3). Results go to bench/data/modules/.
set -euo pipefail
tools=$(realpath "$1") count=${2:-100} length=${3:-300}
shift $(( $# > 3 ? 3 : $# ))
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3)
here=$(dirname "$(realpath "$0")") root=$(realpath "$(dirname "$0")/../..")
out=$root/bench/data/modules
mkdir -p "$out"
# The motif file as the workbench writes it (CR LF CR line ends).
motifs=$out/motifs.txt
: > "$motifs"
for matrix in "$root/demo/motif_a.mat" "$root/demo/motif_b.mat"; do
  printf '>%d\r\n\r' "$(grep -c . "$matrix")" >> "$motifs"
  grep . "$matrix" | while read -r row; do printf '%s\r\n\r' "$row"; done >> "$motifs"
done
for seed in "${seeds[@]}"; do
  set_fa=$out/set_${count}x${length}_$seed.fa
  "$here/modules-make.py" "$root/demo/motif_a.mat" "$root/demo/motif_b.mat" "$count" "$length" "$seed" > "$set_fa"
  for rate in 0.0005 0.005; do
    scan=$out/scan_${seed}_$rate.txt
    start=$(date +%s.%N)
    "$tools" MistalScan -i "$set_fa" -o "$scan" -r 1 -K 2 -L 200 -M "$motifs" -x "$rate" > /dev/null
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    printf 'seed %s MistalScan -x %s (%.1f s): %s\n' "$seed" "$rate" "$seconds" \
      "$("$here/modules-score.py" "$set_fa" scan "${scan}_module.txt")"
  done
  found=$out/mistal_$seed.txt
  start=$(date +%s.%N)
  "$tools" Mistal -i "$set_fa" -o "$found" -n 2000 -c 0.5 -r 1 -K 2 -L 200 -w 6 -W 12 -s "$seed" > /dev/null
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  printf 'seed %s Mistal (%.1f s): %s; motifs %s\n' "$seed" "$seconds" \
    "$("$here/modules-score.py" "$set_fa" mistal "$found")" "$(grep -o 'consensus [A-Za-z]*' "$found" | cut -d' ' -f2 | tr '\n' ' ')"
done
