#!/usr/bin/env bash
# The annotation tools beside bedtools on generated data (generate.py), each
# result checked against the reference's and both timed (/usr/bin/time).
# Run by hand, never in CI:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF -DKORVAN_GUI=OFF
#   cmake --build build-rel --target korvan-tools
#   bench/annotation/run.sh [DATA_FOLDER]
# KORVAN_TOOLS names another korvan-tools; SCALE (default 1) shrinks the data.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=${1:-/tmp/korvan-bench-annotation}
tools=$(realpath "${KORVAN_TOOLS:-$here/../../build-rel/bin/korvan-tools}")
python=/usr/bin/python3   # Debian's, with python3-scipy
command -v bedtools > /dev/null || { echo "bedtools is not installed: apt-get install bedtools"; exit 1; }
[[ -f $data/regions.cod ]] || "$python" "$here/generate.py" "$data" --scale "${SCALE:-1}"
cd "$data"
: > times.txt
t() { local label=$1; shift; /usr/bin/time -f "$label	%e s	%M KB" -a -o times.txt "$@"; }
far=1000000000
last=$(tail -1 chrlist.txt)

# The locus table the neighbours are found in, and its BED.
"$tools" annot_import -t refFlat -i refFlat.txt -o db_refFlat.txt -l loci.txt -b genes.bed12 > /dev/null
awk -v OFS='\t' '{print $3, $5, $6, $1, 0, $4}' loci.txt | LC_ALL=C sort -k1,1 -k2,2n > loci.bed

t annot_nearest "$tools" annot_nearest -d refFlat.txt -dt 1 -s x -i regions.cod -o nearest.cod -r 1 -up $far -down $far
t "bedtools closest" bedtools closest -a regions.bed -b tss.bed -D b -t first > closest.txt
"$python" "$here/compare.py" nearest nearest.cod closest.txt

t annot_neighbors "$tools" annot_neighbors -d loci.txt -s x -i regions.cod -o neighbors.cod -g 20000 -up 100000 -down 100000
t "bedtools window" bedtools window -a regions.bed -b loci.bed -w 20000 > window.txt
"$python" "$here/compare.py" neighbors neighbors.cod window.txt

t cons_import "$tools" cons_import -d . -o cons -i "$last.phastCons.wigFix.gz"
t "gzip -dc | awk" sh -c "gzip -dc $last.phastCons.wigFix.gz | awk 'NF == 1 { n++; s += \$1 } END { print n, s }' > /dev/null"
# The scores as the folder holds them, one base a line, for bedtools map.
"$python" - "$last" <<'PY'
import sys
name = sys.argv[1]
scores = open(f"cons/{name}.cs", "rb").read()
with open("cs.bedGraph", "w") as f:
    f.writelines(f"{name}\t{i}\t{i + 1}\t{s}\n" for i, s in enumerate(scores) if s != 255)
PY
awk -v c="$last" 'NR == 1 || $2 == c' regions.cod > regions_last.cod
awk -v c="$last" '$1 == c' regions.bed > regions_last.bed
t cons_region_summary "$tools" cons_region_summary -gd ./ -i regions_last.cod -o cons.cod -c 0 -cd cons
t "bedtools map" bedtools map -a regions_last.bed -b cs.bedGraph -c 4,4 -o mean,max > map.txt
"$python" "$here/compare.py" conservation cons.cod map.txt

t annot_matched_control "$tools" annot_matched_control -d refFlat.txt -dt 1 -s x -c chrlen.txt -i regions.cod \
  -o controls.cod -n 1 -l 1000 -nr 0
"$python" "$here/compare.py" controls controls.cod regions.cod tss.bed
column -t -s $'\t' times.txt
