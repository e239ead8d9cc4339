#!/bin/sh
# Whole runs of the program in each fitting mode, timed by /usr/bin/time -v,
# on GENES genes from list position FIRST, both directions. Run run.sh first
# (it builds the Release program and the data).
#   bench/breakfit/modes.sh GENES [FIRST] [DATADIR] [MODES]
# MODES is a list of "standard", "idle" (-idle 100000) and "exact"; default all.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
genes=${1:?usage: modes.sh GENES [FIRST] [DATADIR] [MODES]}
first=${2:-0}
data=$(cd "${3:-$root/bench/data/breakfit}" && pwd)
modes=${4:-standard idle exact}
program=/tmp/build-breakfit-rel/bin/breakfit

for mode in $modes; do
  case $mode in
    standard) extra= ;;
    idle) extra="-idle 100000" ;;
    exact) extra=-exact ;;
    *) echo "unknown mode $mode" >&2; exit 1 ;;
  esac
  work=$(mktemp -d)
  ln -s "$data/genes.fa" "$data/weights.txt" "$work/"
  # The map alone (run.sh writes it): counting is measured there, not here.
  [ -f "$data/reads.aln.alnmap" ] || { echo "no $data/reads.aln.alnmap: run run.sh first" >&2; exit 1; }
  ln -s "$data/reads.aln.alnmap" "$work/reads.alnmap"
  [ -x "$program" ] || { echo "no $program: run run.sh first" >&2; exit 1; }
  (cd "$work" && /usr/bin/time -v "$program" -g genes.fa -a reads.alnmap -w1 weights.txt -w2 weights.txt \
      -n1 "$first" -n2 "$genes" $extra > out.txt 2> time.txt) || true
  printf '%s (%s genes from %s): ' "$mode" "$genes" "$first"
  grep -E 'Elapsed|User time|System time|Maximum resident' "$work/time.txt" | sed 's/^\s*//' | tr '\n' ';'
  grep -E 'Exact solver \(|Early stop' "$work/out.txt" || echo
  rm -rf "$work"
done
