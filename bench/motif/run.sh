#!/usr/bin/env bash
# The motif tools beside Biopython's Bio.motifs and EMBOSS fuzznuc on
# generated sequences with planted sites (generate.py), in one session:
#   1. sitescan_pwm_fa (order-0 background) against Bio.motifs' PSSM search
#      with the same background, pseudo-counts and threshold: the same
#      positions, strands and scores; both timed.
#   2. sitescan_word_fa against fuzznuc -pmismatch: a plain consensus with one
#      mismatch, a degenerate one without: the same hits.
#   3. sitescan_pwm_curve on the sequences as a genome: the tiers with planted
#      sites stand out.
#   bench/motif/run.sh [--small] [DATA_FOLDER]
# KORVAN_TOOLS names the korvan-tools to run (a release build), by default
# build-release/bin/korvan-tools.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tools=${KORVAN_TOOLS:-$root/build-release/bin/korvan-tools}
sequences=20000
if [ "${1:-}" = --small ]; then sequences=600; shift; fi
data=${1:-$(mktemp -d)}
mkdir -p "$data"
python=/usr/bin/python3  # Debian's, which has python3-biopython
for need in "$tools" fuzznuc; do
  command -v "$need" > /dev/null || { echo "run.sh: $need is missing (scripts/install-deps.sh --tools)"; exit 1; }
done
"$python" -c "import Bio" 2> /dev/null || { echo "run.sh: python3-biopython is missing"; exit 1; }

"$python" "$here/generate.py" "$data" --sequences "$sequences"
cd "$data"
echo "data: $sequences sequences of 1000 bases in $data"

/usr/bin/time -f "korvan sitescan_pwm_fa: %e s, processor %U s user + %S s system" \
  "$tools" sitescan_pwm_fa -m m1.mat -d "$data/" -i seqs.fa -o m1.cod -r 100 -b 0
"$python" "$here/compare.py" pwm seqs.fa m1.mat 100 m1.cod

echo TGAGTCAG > plain.cons
echo TGASTCRN > degenerate.cons
for run in "plain 1" "degenerate 0"; do
  set -- $run
  "$tools" sitescan_word_fa -m "$1.cons" -d "$data/" -i seqs.fa -o "$1.cod" -mc "$2" -md 0
  fuzznuc -sequence seqs.fa -pattern "$(cat "$1.cons")" -pmismatch "$2" -complement Y -rformat2 excel \
    -outfile "$1.fuzznuc" -auto
  "$python" "$here/compare.py" word "$1.fuzznuc" "$1.cod"
done

"$tools" sitescan_pwm_curve -m m1.mat -gd "$data/genome/" -i pos.cod -n neg.cod -s 50 -o curve.txt -r 1000 \
  -b 0 -bt region
echo "enrichment curve of m1, tiers of 50 (tiers 1-2 hold the planted sites):"
cut -f 1-3,6,9,12,17,18 curve.txt | column -t
