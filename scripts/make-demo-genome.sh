#!/usr/bin/env bash
# Writes the demo genome's FASTA files into FOLDER: chr1 (250,000 bases) and
# chr2 (200,000), 60 bases a line, from a fixed multiplicative congruential
# generator (products stay below 2^53, exact in any awk), so every run
# writes the same bytes. About one base in ten lies in a lower-case
# (repeat-masked) stretch of 300 to 2,000 bases.
#   scripts/make-demo-genome.sh FOLDER
set -euo pipefail
folder=$1
mkdir -p "$folder"
make_chromosome() {
  LC_ALL=C awk -v name="$1" -v size="$2" -v seed="$3" 'BEGIN {
    state = seed
    printf ">%s\n", name
    masked = 0; line = ""
    for (i = 0; i < size; i++) {
      state = (state * 16807) % 2147483647
      if (masked == 0 && int(state / 65536) % 10000 == 0) masked = 300 + int(state / 256) % 1700
      base = substr("ACGT", int(state / 65536) % 4 + 1, 1)
      if (masked > 0) { base = tolower(base); masked-- }
      line = line base
      if (length(line) == 60) { print line; line = "" }
    }
    if (line != "") print line
  }' > "$folder/$1.fa"
}
make_chromosome chr1 250000 11
make_chromosome chr2 200000 29
