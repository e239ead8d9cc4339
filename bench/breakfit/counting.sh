#!/bin/sh
# Counting an alignment file and reading its map, whole program runs timed
# by /usr/bin/time -v against wc -l on the same file, RUNS rounds of every
# program in turn; prints every run's wall and CPU seconds and the medians.
# Checks that every program writes the same map, standard output and result
# files as the first.
#   bench/breakfit/counting.sh [RUNS] [DATADIR] PROGRAM...
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=${1:-5}
data=$(cd "${2:-$root/bench/data/breakfit}" && pwd)
shift 2
[ $# -gt 0 ] || set -- /tmp/build-breakfit-rel/bin/breakfit
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "wall user+sys" of a command, from /usr/bin/time -v.
timed() {
  nice -n 10 /usr/bin/time -v "$@" > "$work/out" 2> "$work/time"
  awk -F': ' '/Elapsed \(wall/ { n = split($2, t, ":"); w = t[n] + (n > 1 ? 60 * t[n-1] : 0) + (n > 2 ? 3600 * t[n-2] : 0) }
              /User time/ { c += $2 } /System time/ { c += $2 } END { printf "%.3f %.3f\n", w, c }' "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

uptime
mkdir "$work/run"
ln -s "$data/genes.fa" "$data/weights.txt" "$data/reads.aln" "$work/run/"
# Round by round, every program in turn, so that a change of load on the
# shared machine hits them all alike.
for i in $(seq "$runs"); do
  timed wc -l "$data/reads.aln" >> "$work/wc"
  p=0
  for program in "$@"; do
    p=$((p + 1))
    rm -f "$work/run/reads.aln.alnmap"
    (cd "$work/run" && timed "$program" -g genes.fa -a reads.aln -w1 weights.txt -w2 weights.txt -n2 0) >> "$work/count.$p"
    cp "$work/out" "$work/count.out.$p"
    cp "$work/run/reads.aln.alnmap" "$work/alnmap.$p"
    cat "$work/run"/*.csv "$work/run"/*_ana_*.fa > "$work/files.$p"
    (cd "$work/run" && timed "$program" -g genes.fa -a reads.aln -w1 weights.txt -w2 weights.txt -n2 0) >> "$work/map.$p"
  done
done
echo "wc -l reads.aln: wall $(cut -d' ' -f1 "$work/wc" | median) s, cpu $(cut -d' ' -f2 "$work/wc" | median) s ($(tr '\n' ' ' < "$work/wc"))"
p=0
for program in "$@"; do
  p=$((p + 1))
  echo "$program counting: wall $(cut -d' ' -f1 "$work/count.$p" | median) s, cpu $(cut -d' ' -f2 "$work/count.$p" | median) s ($(tr '\n' ' ' < "$work/count.$p"))"
  echo "$program map: wall $(cut -d' ' -f1 "$work/map.$p" | median) s, cpu $(cut -d' ' -f2 "$work/map.$p" | median) s ($(tr '\n' ' ' < "$work/map.$p"))"
  if [ "$p" -gt 1 ]; then
    cmp "$work/alnmap.$p" "$work/alnmap.1" && cmp "$work/count.out.$p" "$work/count.out.1" &&
      cmp "$work/files.$p" "$work/files.1" && echo "$program: map, standard output and result files identical with $1"
  fi
done
for i in $(seq "$runs"); do timed wc -l "$work/run/reads.aln.alnmap"; done > "$work/wc"
echo "wc -l reads.aln.alnmap: wall $(cut -d' ' -f1 "$work/wc" | median) s, cpu $(cut -d' ' -f2 "$work/wc" | median) s ($(tr '\n' ' ' < "$work/wc"))"
uptime
