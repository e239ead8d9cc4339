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

# The genome's local Markov background, the database's default one, which
# the Motif commands' "Precomputed from genome" reads.
"$tools" seqdb_markov_bg -d "$genome/" -o "$genome/background/S1000_W10000_ORDER3" -b 3 -s 1000 -w 10000 > /dev/null
# 200,000 reads each, 25 planted sites: Alignment -> BAR, the explorations
# and the peak detections run on them in seconds.
python3 scripts/simulate-chipseq.py --genome demo/genome --sites 25 \
  --sample-reads 200000 --control-reads 200000 --sample "$install/demo/chip_sample.aln" \
  --control "$install/demo/chip_control.aln" --truth "$install/demo/chip_sites.bed" > /dev/null
