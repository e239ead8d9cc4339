#!/usr/bin/env bash
# Copies the demo project into INSTALL/demo, with its workspace and sessions
# pointing at the copy (a workspace stores absolute paths), and its session
# files into SESSIONS. The demo genome's FASTA files are generated there and
# its sequence folder is built by the installed seqdb_build, as Import Fasta
# would build it. The ChIP-seq sample and control reads are simulated there
# on that genome (the same bytes every time), with their planted sites.
#   scripts/lay-out-demo.sh INSTALL SESSIONS
# KORVAN_TOOLS names the korvan-tools to build it with when INSTALL has none
# (the picture scripts lay the demo out beside a build, not an installation).
set -euo pipefail
cd "$(dirname "$0")/.."
install=$1
sessions=$2
mkdir -p "$install/demo" "$sessions"
for file in demo/*; do
  case "$file" in
    *.md) ;;
    *.kvs.in) sed -e "s|@DEMO@|$install/demo|g" -e "s|@SESSIONS@|$sessions|g" "$file" \
                > "$install/demo/$(basename "$file" .in)" ;;
    *_session.ini) sed "s|@DEMO@|$install/demo|g" "$file" > "$sessions/$(basename "$file")" ;;
    *) cp -r "$file" "$install/demo/" ;;
  esac
done

genome=$install/demo/genome
tools=${KORVAN_TOOLS:-$install/bin/korvan-tools}
if [[ ! -x $tools ]]; then
  echo "lay-out-demo.sh: $tools is not installed; cannot build the demo genome" >&2
  exit 1
fi
scripts/make-demo-genome.sh "$genome"
"$tools" seqdb_build -d "$genome/" -o "$genome/" > /dev/null

# The gene annotation's locus table and browser gene file, and the
# conservation set, built by korvan-cli genome from the UCSC-format files
# in demo/ (the description files list them already). The tools run from a
# tool folder of links to the korvan-tools in use.
cli=${KORVAN_CLI:-$install/korvan-cli}
[[ -x $cli ]] || cli=$(dirname "$tools")/korvan-cli
completion=$(mktemp -d)
mkdir "$completion/bin"
for tool in annot_import cons_import; do ln -s "$(realpath "$tools")" "$completion/bin/$tool"; done
genome_verb() { "$cli" --install "$completion" -w "$completion/scratch.kvs" genome "$@" > /dev/null; }
genome_verb add-annotation "$genome/demo_genome.kvs" refFlat "$genome/annotation/refFlat.txt"
genome_verb add-conservation "$genome/demo_genome.kvs" phastCons "$install/demo/ucsc/chr1.phastCons.wigFix.gz" \
  "$install/demo/ucsc/chr2.phastCons.bedGraph"
rm -rf "$completion" "$genome/commands.log" "$genome/output.tmp"
# 200,000 reads each, 25 planted sites: Alignment -> BAR, the explorations
# and the peak detections run on them in seconds.
python3 scripts/simulate-chipseq.py --genome demo/genome --sites 25 \
  --sample-reads 200000 --control-reads 200000 --sample "$install/demo/chip_sample.aln" \
  --control "$install/demo/chip_control.aln" --truth "$install/demo/chip_sites.bed" > /dev/null

# --- genome view: the gene file and conservation scores its demo session
# draws, made here only while the database has none of its own (the
# annotation and conservation steps of the database write them once they
# run in this script): genes.bed12 from the demo's refFlat, and a
# conservation folder of made-up scores, higher over the genes' exons.
if [[ ! -e $genome/annotation/genes.bed12 ]]; then
  awk -F'\t' -v OFS='\t' '{
      n = split($10, s, ","); split($11, e, ","); sizes = ""; starts = ""; k = 0
      for (i = 1; i <= n; i++) if (s[i] != "") { sizes = sizes (e[i] - s[i]) ","; starts = starts (s[i] - $5) ","; k++ }
      print $3, $5, $6, $1, 0, $4, $7, $8, 0, k, sizes, starts
    }' "$genome/annotation/refFlat.txt" | sort -k1,1 -k2,2n > "$genome/annotation/genes.bed12"
fi
if [[ ! -d $genome/conservation ]]; then
  python3 - "$genome" <<'PY'
import math, os, sys
genome = sys.argv[1]
folder = os.path.join(genome, "conservation")
os.makedirs(folder)
exons = {}
with open(os.path.join(genome, "annotation", "refFlat.txt")) as f:
    for line in f:
        c = line.rstrip("\n").split("\t")
        for s, e in zip(c[9].split(",")[:-1], c[10].split(",")[:-1]):
            exons.setdefault(c[2], []).append((int(s), int(e)))
counts = [0] * 101
names = open(os.path.join(genome, "chrlist.txt")).read().split()
lengths = [int(x) for x in open(os.path.join(genome, "chrlen.txt")).read().split()]
for name, length in zip(names, lengths):
    scores = bytearray(length)
    for i in range(length):
        scores[i] = 255 if i % 5000 < 40 else int(12 + 10 * (1 + math.sin(i / 37.0)) + 8 * math.sin(i / 511.0))
    for s, e in exons.get(name, []):
        for i in range(s, min(e, length)):
            scores[i] = min(100, 70 + (i * 7) % 25)
    for v in scores:
        if v <= 100:
            counts[v] += 1
    open(os.path.join(folder, name + ".cs"), "wb").write(bytes(scores))
open(os.path.join(folder, "csstat.txt"), "w").write("".join(f"{n}\n" for n in counts))
PY
fi
