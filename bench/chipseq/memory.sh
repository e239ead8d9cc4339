#!/usr/bin/env bash
# The memory of the read and peak tools on 50,000,000 sample and 50,000,000
# control reads (1,000 sites over 105 Mb): each step of the two-sample
# pipeline under /usr/bin/time -v, its wall time and peak memory. Run by
# hand; the data (about 1.6 GB) are simulated once into DATA_FOLDER.
#   bench/chipseq/memory.sh [DATA_FOLDER]
# KORVAN_TOOLS: the korvan-tools to run (default build-release's, else build-test's).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=${1:-/tmp/korvan-bench-chipseq-memory}
genome=chr1:40000000,chr2:30000000,chr3:20000000,chr4:15000000 reads=50000000
K=${KORVAN_TOOLS:-$root/build-release/bin/korvan-tools}
[ -x "$K" ] || K=$root/build-test/bin/korvan-tools
[ -x "$K" ] || { echo "no $K: build korvan-tools first or set KORVAN_TOOLS"; exit 1; }

mkdir -p "$data"
cd "$data"
tr ',' '\n' <<< "$genome" | cut -d: -f1 > chrlist.txt
tr ',' '\n' <<< "$genome" | cut -d: -f2 > chrlen.txt
arguments="--chrlen $genome --sites 1000 --sample-reads $reads --control-reads $reads"
if [ "$(cat arguments 2> /dev/null)" != "$arguments" ]; then
  echo "simulating: $arguments"
  # shellcheck disable=SC2086
  python3 "$root/scripts/simulate-chipseq.py" $arguments --sample sample.aln --control control.aln \
    --truth truth.bed | sed 's/^/  /'
  echo "$arguments" > arguments
fi

step() {  # step NAME COMMAND...: one line of wall seconds and peak MB
  local name=$1; shift
  /usr/bin/time -v -o "$name.timing" "$@" > "$name.log" 2>&1 || { echo "$name failed:"; tail -5 "$name.log"; exit 1; }
  awk -F': ' -v name="$name" '/Elapsed/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]}
       /Maximum resident/ {mb = $2 / 1024}
       END {printf "%-28s %8.1f s %8.0f MB\n", name, s, mb}' "$name.timing"
}

echo "$(wc -l < sample.aln) + $(wc -l < control.aln) reads"
for s in sample control; do
  step "reads_to_signal $s" "$K" reads_to_signal -i $s.aln -o $s.bar
  step "reads_shift_signal $s" "$K" reads_shift_signal -i $s.bar -s 100
done
step reads_window_stats_2s "$K" reads_window_stats_2s -i sample.bar -n control.bar -g chrlist.txt \
  -l chrlen.txt -w 200 -o stats.txt -z 1
step reads_peaks_2s "$K" reads_peaks_2s -i sample.bar -n control.bar -d ./ -o peaks -t 1 -w 200 -s 50 \
  -f stats.txt.fdr -c 0.05 -m 10 -p 0 -g 0 -l 0 -br 0 -ssf 0 -cf 10 -cr 10 -z 1 -e 1
step reads_window_stats "$K" reads_window_stats -i sample.bar -g chrlist.txt -l chrlen.txt -w 200 \
  -o one.txt -z 1
step reads_peaks "$K" reads_peaks -i sample.bar -d ./ -o one -w 200 -s 50 -c 10 -g 0 -l 0 -br 0 -ssf 0 \
  -cf 10 -cr 10 -z 1
