#!/bin/sh
# Whole runs under the standard stopping rules with the lane-parallel fit
# (the default) against the same program with -plain and, if given, an older
# program, interleaved round by round; prints the load average, the medians
# of wall and user time, and checks that standard output and every result
# file are identical. Needs the map run.sh writes.
#   bench/breakfit/fit.sh RUNS GENES FIRST DATADIR PROGRAM [REFERENCE] [-- EXTRA OPTIONS]
set -e
runs=${1:?usage: fit.sh RUNS GENES FIRST DATADIR PROGRAM [REFERENCE] [-- EXTRA]}
genes=$2
first=$3
data=$(cd "$4" && pwd)
program=$5
shift 5
reference=
if [ $# -gt 0 ] && [ "$1" != -- ]; then reference=$1; shift; fi
[ "$1" = -- ] && shift
extra="$*"
[ -f "$data/reads.aln.alnmap" ] || { echo "no $data/reads.aln.alnmap: run run.sh first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

variants="lanes plain"
[ -n "$reference" ] && variants="$variants reference"
echo "load average at start: $(cat /proc/loadavg)"
for round in $(seq "$runs"); do
  for variant in $variants; do
    dir="$work/$variant"
    rm -rf "$dir"; mkdir -p "$dir"
    ln -s "$data/genes.fa" "$data/weights.txt" "$dir/"
    ln -s "$data/reads.aln.alnmap" "$dir/reads.alnmap"
    case $variant in
      lanes) cmd="$program" ;;
      plain) cmd="$program -plain" ;;
      reference) cmd="$reference" ;;
    esac
    (cd "$dir" && /usr/bin/time -v $cmd -g genes.fa -a reads.alnmap -w1 weights.txt -w2 weights.txt \
        -n1 "$first" -n2 "$genes" $extra > out.txt 2> time.txt)
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$dir/time.txt" |
           awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; print s }')
    user=$(sed -n 's/.*User time (seconds): //p' "$dir/time.txt")
    echo "$variant $wall $user" >> "$work/times"
  done
  for variant in $variants; do
    [ "$variant" = lanes ] && continue
    for f in "$work/lanes"/*; do
      [ -L "$f" ] && continue
      [ "$(basename "$f")" = time.txt ] && continue
      cmp -s "$f" "$work/$variant/$(basename "$f")" || { echo "DIFFERENT: $variant $(basename "$f")"; exit 1; }
    done
  done
done
echo "load average at end: $(cat /proc/loadavg)"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for variant in $variants; do
  w=$(awk -v v="$variant" '$1 == v { print $2 }' "$work/times" | median)
  u=$(awk -v v="$variant" '$1 == v { print $3 }' "$work/times" | median)
  echo "$variant: median wall $w s, user $u s ($runs runs); outputs identical to lanes"
done
