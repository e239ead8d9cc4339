#!/usr/bin/env bash
# Generates planted sets and runs gibbs_discover and glam2 on each, printing
# one line per set and tool: sensitivity, PPV, performance coefficient
# (nucleotide level) and the seconds and peak memory /usr/bin/time gives.
#   run-bench.sh KORVAN_TOOLS OUT_FOLDER [SEEDS]
# Sets: see the SETS list below (motifs sequences length abundance).
set -euo pipefail
tools=$1 out=$2 seeds=${3:-"1 2 3"}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
SETS=${SETS:-"1:50:500:0.8 1:100:300:0.6 2:100:500:0.6 3:200:500:0.5 1:500:1000:0.5"}
printf "set\tseed\ttool\tsens\tppv\tpc\tseconds\tkb\n"
for set in $SETS; do
  IFS=: read -r motifs sequences length abundance <<< "$set"
  for seed in $seeds; do
    dir=$out/m${motifs}_n${sequences}_l${length}_a${abundance}_s$seed
    python3 "$here/generate.py" "$dir" --seed "$seed" --motifs "$motifs" --sequences "$sequences" \
      --length "$length" --abundance "$abundance"
    # gibbs_discover: K = the number planted, the workbench's other defaults.
    nulls=$(for _ in $(seq "$motifs"); do echo NULL; done)
    widths=$(for _ in $(seq "$motifs"); do printf "12,"; done)
    cat > "$dir/g.arg" <<EOT
[FASTA Sequence] = $dir/seqs.fa
[Output File] = $dir/g
[Use *.cs?] (0:No; 1:Yes) = 0
[CS Prefix] = NULL
[CS Likelihood f] = NULL
[Motif Number K] = $motifs
[Mean Motif Length Lamda] = 12
[Maximal Motif Length Allowed] = 30
[Init Motif Length L] = ${widths%,}
[Init Motif Matrix]
$nulls
[Init Motif Abundance] = $dir/g.freqp
[Init Module Size D] = 3.0
[Module Length] = 100
[Sample Module Length?] (0:No; 1:Yes) = 0
[Order of Background Markov Chain] = 3
[Use Fitted Background?] (0:No; 1:Yes) = 0
[Fitted Background Prefix] = NULL
[MCMC Iteration] = ${ITERATIONS:-3000}
[Use RepeatMasked data?] = 0
EOT
    { printf '1000 0\r\r\n'; for _ in $(seq "$motifs"); do printf '2 2\r\r\n'; done; } > "$dir/g.freqp"
    /usr/bin/time -f "%e %M" -o "$dir/g.time" "$tools" gibbs_discover "$dir/g.arg" > "$dir/g.log"
    python3 "$here/predicted.py" gibbs "$dir/g_sites.txt" "${LEAST_POSTERIOR:-0}" > "$dir/g.predicted"
    printf "%s\t%s\tgibbs_discover\t%s\t%s\n" "$set" "$seed" "$(python3 "$here/score.py" "$dir/truth.tsv" "$dir/g.predicted")" \
      "$(tr ' ' '\t' < "$dir/g.time")"
    # glam2: both strands, its default runs and stopping rule, one motif per
    # planted motif found one after the other on masked sequences (glam2mask).
    input=$dir/seqs.fa
    : > "$dir/glam2.predicted"
    start=$(date +%s.%N)
    peak=0
    for k in $(seq "$motifs"); do
      /usr/bin/time -f "%e %M" -o "$dir/glam2_$k.time" glam2 -2 -o "$dir/glam2_$k.txt" n "$input" > /dev/null
      python3 "$here/predicted.py" glam2 "$dir/glam2_$k.txt" >> "$dir/glam2.predicted"
      peak=$(awk -v p="$peak" '{print ($2 > p ? $2 : p)}' "$dir/glam2_$k.time")
      if [ "$k" -lt "$motifs" ]; then
        glam2mask -o "$dir/masked_$k.fa" "$dir/glam2_$k.txt" "$input"
        input=$dir/masked_$k.fa
      fi
    done
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    printf "%s\t%s\tglam2\t%s\t%.2f\t%s\n" "$set" "$seed" "$(python3 "$here/score.py" "$dir/truth.tsv" "$dir/glam2.predicted")" \
      "$seconds" "$peak"
  done
done
