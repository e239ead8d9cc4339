#!/usr/bin/env bash
# The peak callers on simulated ChIP-seq reads with planted sites, beside
# macs2 on the same reads, in one run: recall, precision, the FDR
# calibration, the null data and the times. Run by hand, never in CI:
#   bench/chipseq/run.sh [--small] [DATA_FOLDER]
# --small: 500,000 + 500,000 reads and 50 sites on 5 Mb, for a quick check
# (default: 10,000,000 + 10,000,000 reads and 1,000 sites on 105 Mb).
# KORVAN_TOOLS: the korvan-tools to run (default build-release's, else
# build-test's). Runs whose tools are missing are skipped with a line
# (scripts/install-deps.sh --tools installs Debian's macs, which gives macs2).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
small=0
if [ "${1:-}" = --small ]; then small=1; shift; fi
if [ $small = 1 ]; then
  genome=chr1:3000000,chr2:2000000 reads=500000 sites=50
  data=${1:-/tmp/korvan-bench-chipseq-small}
else
  genome=chr1:40000000,chr2:30000000,chr3:20000000,chr4:15000000 reads=10000000 sites=1000
  data=${1:-/tmp/korvan-bench-chipseq}
fi
K=${KORVAN_TOOLS:-}
if [ -z "$K" ]; then
  K=$root/build-release/bin/korvan-tools
  [ -x "$K" ] || K=$root/build-test/bin/korvan-tools
fi
[ -x "$K" ] || { echo "no $K: build korvan-tools first or set KORVAN_TOOLS"; exit 1; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (Debian package time)"; exit 1; }
simulate=$root/scripts/simulate-chipseq.py
evaluate=$here/evaluate.py
export K

mkdir -p "$data"
cd "$data"
echo "korvan-tools: $K"
echo "data: $data"
tr ',' '\n' <<< "$genome" | cut -d: -f1 > chrlist.txt
tr ',' '\n' <<< "$genome" | cut -d: -f2 > chrlen.txt
genome_size=$(paste -sd+ chrlen.txt | bc)
rm -f ./*.time

# Both data sets, each once per genome and depth (the simulator's arguments
# are kept beside them; other arguments make them again).
for set in planted null; do
  arguments="--chrlen $genome --sites $sites --sample-reads $reads --control-reads $reads"
  [ $set = null ] && arguments+=" --null --seed 7"
  mkdir -p "$set"
  if [ "$(cat "$set/arguments" 2> /dev/null)" != "$arguments" ]; then
    echo "simulating the $set data: $arguments"
    # shellcheck disable=SC2086
    python3 "$simulate" $arguments --sample "$set/sample.aln" --control "$set/control.aln" \
      --sample-bed "$set/sample.bed" --control-bed "$set/control.bed" --truth "$set/truth.bed" | sed 's/^/  /'
    echo "$arguments" > "$set/arguments"
  fi
done

# timed NAME COMMAND...: runs COMMAND once under /usr/bin/time -v, its output
# into NAME.log, and keeps wall seconds, processor seconds (user + system)
# and peak memory (MB, the largest process) in NAME.time.
timed() {
  local name=$1; shift
  if ! /usr/bin/time -v -o "$name.timing" "$@" > "$name.log" 2>&1; then
    echo "$name failed:"; tail -5 "$name.log"; return 1
  fi
  awk -F': ' '/Elapsed/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; wall = s}
              /User time|System time/ {cpu += $2}
              /Maximum resident/ {mb = $2 / 1024}
              END {printf "%.1f\t%.1f\t%.0f\n", wall, cpu, mb}' "$name.timing" > "$name.time"
}

has_tools() {
  local listed
  listed=$("$K" --list | cut -d' ' -f1)
  for tool in "$@"; do grep -qx "$tool" <<< "$listed" || return 1; done
}

# Windows of one fragment length (200) every 50 bases, the control counted
# in the window itself (-e 1).
window=200 step=50

# From the ALN files to the two-sample peaks at FDR $3 in folder $2: signals
# of both, shifted 100 bases, the exploration's FDR table, the peaks (p0
# from the library sizes, as the table takes it).
two_sample() {
  local set=$1 out=$2 fdr=$3
  mkdir -p "$out"
  for s in sample control; do
    "$K" reads_to_signal -i "$set/$s.aln" -o "$out/$s.bar"
    "$K" reads_shift_signal -i "$out/$s.bar" -s 100
  done
  "$K" reads_window_stats_2s -i "$out/sample.bar" -n "$out/control.bar" -g chrlist.txt -l chrlen.txt \
    -w $window -o "$out/stats.txt" -z 1
  "$K" reads_peaks_2s -i "$out/sample.bar" -n "$out/control.bar" -d "$out/" -o peaks -t 1 -w $window -s $step \
    -f "$out/stats.txt.fdr" -c "$fdr" -m 10 -p 0 -g 0 -l 0 -br 0 -ssf 0 -cf 10 -cr 10 -z 1 -e 1
}

# From the sample's ALN file to the one-sample peaks at the cut-off the
# exploration suggests.
one_sample() {
  local set=$1 out=$2 cutoff
  mkdir -p "$out"
  "$K" reads_to_signal -i "$set/sample.aln" -o "$out/sample.bar"
  "$K" reads_shift_signal -i "$out/sample.bar" -s 100
  "$K" reads_window_stats -i "$out/sample.bar" -g chrlist.txt -l chrlen.txt -w $window -o "$out/stats.txt" -z 1
  cutoff=$(sed -n 's/^# suggested cut-off: *\([0-9][0-9]*\).*/\1/p' "$out/stats.txt")
  [ -n "$cutoff" ] || { echo "no suggested cut-off in $out/stats.txt"; return 1; }
  echo "$cutoff" > "$out/cutoff"
  "$K" reads_peaks -i "$out/sample.bar" -d "$out/" -o peaks -w $window -s $step -c "$cutoff" -g 0 -l 0 \
    -br 0 -ssf 0 -cf 10 -cr 10 -z 1
}
export -f two_sample one_sample
export window step

macs() {
  local set=$1 out=$2 q=$3
  macs2 callpeak -t "$set/sample.bed" -c "$set/control.bed" -f BED -g "$genome_size" --nomodel --extsize 200 \
    -q "$q" -n macs --outdir "$out"
}
export -f macs
export genome_size

results=()  # lines: run, peaks, recall, precision, wall, cpu, MB
row() {  # row NAME PEAKFILE TRUTH TIMEFILE
  local brief
  brief=$(python3 "$evaluate" "$3" "$2" --brief "$1")
  results+=("$brief	$(cat "$4")")
}

ours2=0 ours1=0 theirs=0
if has_tools reads_to_signal reads_shift_signal reads_window_stats_2s reads_peaks_2s; then ours2=1
else echo "skipped: korvan-tools lacks the two-sample tools (reads_window_stats_2s, reads_peaks_2s)"; fi
if has_tools reads_to_signal reads_shift_signal reads_window_stats reads_peaks; then ours1=1
else echo "skipped: korvan-tools lacks the one-sample tools (reads_window_stats, reads_peaks)"; fi
if command -v macs2 > /dev/null; then theirs=1
else echo "skipped: macs2 is not installed (scripts/install-deps.sh --tools installs Debian's macs)"; fi

# measure RUN LABEL PEAKS TRUTH COMMAND...: times COMMAND as RUN and scores
# the peak file RUN/PEAKS against TRUTH.
measure() {
  local run=$1 label=$2 peaks=$3 truth=$4
  shift 4
  echo "running $label"
  timed "$run" "$@"
  row "$label" "$run/$peaks" "$truth" "$run.time"
}

if [ $ours2 = 1 ]; then
  measure ours2 "korvan reads_peaks_2s, FDR 0.05" peaks.cod planted/truth.bed \
    bash -c "two_sample planted ours2 0.05"
  # Stricter cut-offs, to set recall against macs2's at its precision.
  for fdr in 0.01 0.002; do
    measure "ours2_$fdr" "korvan reads_peaks_2s, FDR $fdr" peaks.cod planted/truth.bed \
      bash -c "two_sample planted ours2_$fdr $fdr"
  done
  measure null_ours2 "null: korvan reads_peaks_2s, FDR 0.1" peaks.cod null/truth.bed \
    bash -c "two_sample null null_ours2 0.1"
fi
if [ $ours1 = 1 ]; then
  measure ours1 "korvan reads_peaks, suggested cut-off" peaks.cod planted/truth.bed \
    bash -c "one_sample planted ours1"
  echo "  the suggested cut-off: $(cat ours1/cutoff) reads a window"
fi
if [ $theirs = 1 ]; then
  measure macs2 "macs2 callpeak, q 0.05" macs_peaks.narrowPeak planted/truth.bed bash -c "macs planted macs2 0.05"
  measure null_macs2 "null: macs2 callpeak, q 0.1" macs_peaks.narrowPeak null/truth.bed \
    bash -c "macs null null_macs2 0.1"
fi

echo
echo "$(wc -l < planted/truth.bed) planted sites, $reads + $reads reads, $genome_size bases"
{
  printf 'run\tpeaks\trecall\tprecision\twall_s\tcpu_s\tpeak_MB\n'
  printf '%s\n' "${results[@]}"
} | column -t -s $'\t'
if [ $ours2 = 1 ] && [ $theirs = 1 ]; then
  awk -F'\t' 'NR == FNR {ours = $1; next} {printf "wall time korvan / macs2: %.3f\n", ours / $1}' ours2.time macs2.time
fi
for run in ours2 macs2; do
  [ -f $run.time ] || continue
  file=$run/peaks.cod
  [ $run = macs2 ] && file=macs2/macs_peaks.narrowPeak
  echo
  echo "FDR calibration, $run (reported FDR or q-value against the observed false fraction):"
  python3 "$evaluate" planted/truth.bed "$file" | sed -n '/^reported/,$p' | column -t
done
