#!/bin/bash
# Recall, precision and FDR calibration of array_peaks on simulated data:
# bench/tiling/run-bench.sh KORVAN_TOOLS [RUNS] [OUT]
# RUNS simulated datasets (default 5) of 13,000 probes, 2 ChIP and 2
# input arrays, 30 planted regions of weak enrichment each; every method
# and FDR estimate on each, then the tables pooled over the runs.
set -euo pipefail
tools=${1:?usage: run-bench.sh KORVAN_TOOLS [RUNS] [OUT]}
runs=${2:-5}
out=${3:-/tmp/tiling-bench}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
for method in ma hmm; do
  for fdr in 0 1 2; do
    dirs=()
    for seed in $(seq 1 "$runs"); do
      d="$out/$method-$fdr-$seed"
      # A cut-off below the dialog's 3 for MA, so that the FDR spans a range.
      python3 "$here/simulate.py" "$d" --seed "$seed" --method "$method" --fdr "$fdr" \
        --height 0.5 --sigma 0.5 --regions 30 --cutoff 2.0 --permutations 20
      (cd "$d" && /usr/bin/time -f "$method fdr=$fdr seed=$seed: %e s, %M KB" "$tools" array_peaks args.txt >/dev/null)
      dirs+=("$d")
    done
    python3 "$here/evaluate.py" "$method, FDR method $fdr" "${dirs[@]}"
  done
done
