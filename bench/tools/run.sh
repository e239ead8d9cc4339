#!/usr/bin/env bash
# korvan-tools beside independent tools on generated data: the results are
# compared and both sides timed (median of 5 runs under /usr/bin/time -v:
# wall seconds and peak resident memory). Run by hand, never in CI:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF -DKORVAN_GUI=OFF
#   cmake --build build-rel --target korvan-tools
#   bench/tools/run.sh [DATA_FOLDER] [COMPARISON...]
# COMPARISON: sort extend fetch hardmask sam overlap (all by default). A
# comparison whose reference tool is missing is skipped with a line
# (scripts/install-deps.sh --tools installs bedtools, samtools and seqtk).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
data=${1:-/tmp/korvan-bench-tools}
shift || true
comparisons=("$@")
[ ${#comparisons[@]} -eq 0 ] && comparisons=(sort extend fetch hardmask sam overlap)
K=${KORVAN_TOOLS:-$root/build-rel/bin/korvan-tools}
RUNS=${RUNS:-5}
[ -x "$K" ] || { echo "no $K: build build-rel first (see the top of this script)"; exit 1; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (Debian package time)"; exit 1; }

if [ ! -f "$data/reads.aln" ]; then
  echo "generating the data in $data (100 Mb genome, 1,000,000 regions a set, 1,000,000 reads)"
  python3 "$here/generate.py" "$data"
fi
cd "$data"
if [ ! -f db/chrlist.txt ]; then
  "$K" seqdb_build -d genome/ -o db/ > /dev/null
fi

# median NAME COMMAND...: runs COMMAND $RUNS times, prints the median wall
# time, processor time (user + system: fairer on a loaded machine) and peak
# memory.
median() {
  local name=$1; shift
  local times=() cpus=() memories=()
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -v -o time.log "$@" > /dev/null 2>&1 || { echo "$name failed:"; cat time.log; return 1; }
    times+=("$(awk -F': ' '/Elapsed/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' time.log)")
    cpus+=("$(awk -F': ' '/User time|System time/ {s += $2} END {print s}' time.log)")
    memories+=("$(awk -F': ' '/Maximum resident/ {print $2}' time.log)")
  done
  local t c m
  t=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  c=$(printf '%s\n' "${cpus[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  m=$(printf '%s\n' "${memories[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
  printf '  %-50s %8.2f s wall %8.2f s cpu %9.1f MB\n' "$name" "$t" "$c" "$(echo "$m / 1024" | bc -l)"
}

same() {  # same LABEL FILE FILE
  if cmp -s "$2" "$3"; then echo "  $1: same"; else echo "  $1: DIFFERENT ($2 $3)"; fi
}

need() {  # need TOOL: false, with a line, when TOOL is missing
  command -v "$1" > /dev/null || { echo "  skipped: $1 is not installed"; return 1; }
}

overlap() {
  echo "interval_overlap against bedtools intersect (p = 0.5)"
  need bedtools || return 0
  "$K" interval_overlap -n 2 -i "a.cod b.cod" -o ov -p 0.500000 > /dev/null
  bedtools intersect -u -f 0.5 -a a.bed -b b.bed | cut -f4 > ref.u
  awk 'NR > 1 && $7 > 0 {print $1}' ov.overlap1 > our.u
  same "regions of a overlapping b (-u)" ref.u our.u
  bedtools intersect -c -f 0.5 -a a.bed -b b.bed | cut -f4,7 > ref.c
  awk -v OFS='\t' 'NR > 1 {print $1, $7}' ov.overlap1 > our.c
  same "b regions overlapping each of a (-c)" ref.c our.c
  median "korvan interval_overlap (a,b: all 4 pairs)" "$K" interval_overlap -n 2 -i "a.cod b.cod" -o ov -p 0.500000
  median "bedtools intersect -c -f 0.5 -a a -b b (1 pair)" bedtools intersect -c -f 0.5 -a a.bed -b b.bed
  median "bedtools intersect -u -f 0.5 -a a -b b (1 pair)" bedtools intersect -u -f 0.5 -a a.bed -b b.bed
}

extend() {
  echo "interval_extend against bedtools slop (-l 200 -r 300, by strand)"
  need bedtools || return 0
  "$K" interval_extend -i a.cod -l 200 -r 300 -t 1 -d db -s bench -cn 0 -a 0 -o ext.cod > /dev/null
  awk -v OFS='\t' 'NR > 1 {print $2, $3 - 1, $4, $1}' ext.cod > our.e
  bedtools slop -s -l 200 -r 300 -i a.bed -g genome.sizes | cut -f1-4 > ref.e
  same "extended regions (BED coordinates)" ref.e our.e
  median "korvan interval_extend -t 1" "$K" interval_extend -i a.cod -l 200 -r 300 -t 1 -d db -s bench -cn 0 -a 0 -o ext.cod
  median "bedtools slop -s" sh -c "bedtools slop -s -l 200 -r 300 -i a.bed -g genome.sizes > slop.bed"
}

sort_reads() {
  echo "tsvsort_text against GNU sort (LC_ALL=C sort -s -t TAB -k1,1 -k2,2n, its default threads)"
  "$K" tsvsort_text reads.aln > /dev/null
  LC_ALL=C sort -s -t "$(printf '\t')" -k1,1 -k2,2n reads.aln > ref.sort
  same "sorted reads" ref.sort reads.aln.sort
  "$K" tsvsort_text -m 8000000 reads.aln > /dev/null
  same "sorted reads, 8 MB budget (runs merged from disk)" ref.sort reads.aln.sort
  median "korvan tsvsort_text" "$K" tsvsort_text reads.aln
  median "korvan tsvsort_text -m 8000000" "$K" tsvsort_text -m 8000000 reads.aln
  median "GNU sort" sh -c "LC_ALL=C sort -s -t '	' -k1,1 -k2,2n reads.aln > ref.sort"
}

fetch() {
  echo "seqdb_fetch against samtools faidx and bedtools getfasta -s"
  if need samtools; then
    [ -f genome.fa.fai ] || samtools faidx genome.fa
    awk 'NR > 1 {print $2 ":" $3 "-" $4}' a.cod > a.regions
    "$K" seqdb_fetch -d db -s bench -i a.cod -o plus.fa -r assemblybase > /dev/null
    samtools faidx genome.fa -r a.regions -o faidx.fa
    grep -v '>' faidx.fa > ref.f; grep -v '>' plus.fa > our.f
    same "sequences, + strand (60 a line)" ref.f our.f
    median "korvan seqdb_fetch -r assemblybase" "$K" seqdb_fetch -d db -s bench -i a.cod -o plus.fa -r assemblybase
    median "samtools faidx -r" samtools faidx genome.fa -r a.regions -o faidx.fa
  fi
  if need bedtools; then
    "$K" seqdb_fetch -d db -s bench -i a.cod -o strand.fa -r genebase -n > /dev/null
    bedtools getfasta -s -fi genome.fa -bed a.bed -fo getfasta.fa
    grep -v '>' getfasta.fa > ref.g; grep -v '>' strand.fa > our.g
    same "sequences by strand (one line each)" ref.g our.g
    median "korvan seqdb_fetch -r genebase -n" "$K" seqdb_fetch -d db -s bench -i a.cod -o strand.fa -r genebase -n
    median "bedtools getfasta -s" bedtools getfasta -s -fi genome.fa -bed a.bed -fo getfasta.fa
  fi
}

sam() {
  echo "readconv_sam against samtools view -F 0x904 (and 0x200, QC-failed) with the 5' end rule"
  need samtools || return 0
  [ -f reads.bam ] || samtools view -b -o reads.bam reads.sam
  # 5' end: POS for forward reads; POS + the CIGAR's reference length - 1
  # for reverse reads (M, D, N, = and X consume the reference).
  samtools view -F 0xB04 reads.bam | awk -v OFS='\t' '{
    pos = $4
    if (int($2 / 16) % 2 == 1) { n = 0; c = $6
      while (match(c, /^[0-9]+[MIDNSHP=X]/)) { len = substr(c, 1, RLENGTH - 1); op = substr(c, RLENGTH, 1)
        if (op ~ /[MDN=X]/) n += len; c = substr(c, RLENGTH + 1) }
      print $3, pos + n - 1, "-" } else print $3, pos, "+" }' > ref.r
  for input in reads.sam reads.bam; do
    "$K" readconv_sam -i "$input" -o reads.out.aln > /dev/null
    same "read positions from $input" ref.r reads.out.aln
    median "korvan readconv_sam $input" "$K" readconv_sam -i "$input" -o reads.out.aln
    median "samtools view -F 0x904 $input" samtools view -F 0x904 -o view.sam "$input"
  done
}

hardmask() {
  # seqtk seq -n N turns only the bases masked with -M (a BED file) or -q
  # into N and keeps lower case as it is, so the result is checked against
  # sed, and seqtk is timed for the same reading and writing.
  echo "fa_hardmask against sed (the result) and seqtk seq -n N (the time)"
  "$K" fa_hardmask -i genome.fa -o hard.fa > /dev/null
  sed '/^>/!s/[a-z]/N/g' genome.fa > ref.hard.fa
  same "hard-masked genome" ref.hard.fa hard.fa
  median "korvan fa_hardmask" "$K" fa_hardmask -i genome.fa -o hard.fa
  median "sed '/^>/!s/[a-z]/N/g'" sh -c "sed '/^>/!s/[a-z]/N/g' genome.fa > ref.hard.fa"
  need seqtk || return 0
  median "seqtk seq -l 60 -n N" sh -c "seqtk seq -l 60 -n N genome.fa > seqtk.fa"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $RUNS runs each"
for comparison in "${comparisons[@]}"; do
  case $comparison in
    overlap) overlap ;;
    extend) extend ;;
    sort) sort_reads ;;
    fetch) fetch ;;
    sam) sam ;;
    hardmask) hardmask ;;
    *) echo "unknown comparison $comparison"; exit 2 ;;
  esac
done
