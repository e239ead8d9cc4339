#!/bin/sh
# bf-bench's counting figures (in-process, each reader in a fresh process,
# against wc -l), RUNS rounds of every bf-bench given in turn; prints each
# round's figures and the medians. Build a reference bf-bench from an older
# tree's library to compare.
#   bench/breakfit/inprocess.sh RUNS DATADIR BENCH...
set -e
runs=$1
data=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

uptime
for i in $(seq "$runs"); do
  b=0
  for bench in "$@"; do
    b=$((b + 1))
    # "one two plain wc map wcmap", seconds
    nice -n 10 "$bench" "$data" -1 2>&1 | awk '
      /^counting: alignment/ { one = $5; wc = $9; map = $14; wcmap = $18 }
      /^counting in two parts/ { two = $5; plain = $11 }
      END { print one, two, plain, wc, map, wcmap }' >> "$work/$b"
  done
done
b=0
for bench in "$@"; do
  b=$((b + 1))
  echo "$bench (one part, two parts, plain reader, wc -l, map, wc -l map):"
  cat "$work/$b"
  line="medians:"
  for f in 1 2 3 4 5 6; do line="$line $(cut -d' ' -f$f "$work/$b" | median)"; done
  echo "$line"
done
uptime
