#!/usr/bin/env bash
# Installs into a temporary prefix, lays the demo out in it as
# scripts/run.sh does (its genome built by the installed seqdb_build) and
# runs the region, sequence, read and ChIP-seq commands through korvan-cli with the
# installed korvan-tools, as the window runs them; each result is compared
# byte for byte with the one kept in EXPECTED.
# Usage: demo_tools_test.sh CMAKE BUILD_FOLDER SOURCE_FOLDER EXPECTED [--update]
set -euo pipefail
cmake=$1 build=$(realpath "$2") source=$(realpath "$3") expected=$(realpath "$4") update=${5:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/prefix
install=$prefix/lib/korvan
"$cmake" --install "$build" --prefix "$prefix" > "$scratch/install.log"
"$source/scripts/lay-out-demo.sh" "$install" "$install/browser/wwwroot/sessions"
echo "Korvan=$install" > "$install/Korvan.ini"

demo=$install/demo
cd "$demo"
k() { HOME="$scratch" XDG_DATA_HOME="$scratch/data" "$install/korvan-cli" -w demo.kvs "$@" > "$scratch/run.out" 2>&1 ||
        fail "korvan-cli $*: $(cat "$scratch/run.out")"; }
# Each file compared with the one kept (or kept, with --update).
compare_kept() {
  for file in "$@"; do
    if [ "$update" = --update ]; then
      cp "$file" "$expected/$file"
    else
      cmp "$file" "$expected/$file" || fail "$file differs from $expected/$file"
    fi
  done
}

k run bed-cod Input=@regions.bed OutFile="$demo/regions.cod"
k run extend-regions Genome=demo_genome RegionFile=@peaks.cod OutputFile="$demo/peaks_ext.cod" \
    LeftExtension=500 RightExtension=200 "Definition=5'/3' as Determined by Strand Information"
k run get-region-overlap-summary OutputFile="$demo/overlap" MinOverlap=0.5 \
    "ExternalFiles=$demo/peaks.cod $demo/peaks_ext.cod $demo/regions.cod"
k run get-sequence RegionFile=@peaks_ext.cod OutputFile="$demo/peaks_ext.fa" Genome=demo_genome \
    "Strand=Based on the coordinate file" ExtendedName=1
k run sam-aln InputPath="$demo/reads.sam" OutputPath="$demo/reads.aln"
k run alignment-bar InputFile="$demo/reads.aln"
k run shift-alignment InputFile="$demo/reads.aln.sort.bar" Offset=75

# Genes and conservation: the demo genome's annotation and conservation set,
# built by korvan-cli genome when the demo was laid out, under the five
# Genome commands that need them.
k run get-location-summary Genome=demo_genome RegionFile=@peaks.cod OutputFile="$demo/peaks_location.txt"
k run get-conservation-summary Genome=demo_genome RegionFile=@peaks.cod OutputFile="$demo/peaks_cons.cod"
k run get-matched-control-region Genome=demo_genome RegionFile=@peaks.cod OutputFile="$demo/peaks_ctl.cod" \
    RepeatNumber=2 RegionLength=200
k run closest-gene Genome=demo_genome RegionFile=@peaks.cod OututFile="$demo/peaks_nearest.cod"
k run neighboring-genes Genome=demo_genome RegionFile=@peaks.cod OututFile="$demo/peaks_neighbors.cod" maxDist=100000
cp genome/annotation/genes.bed12 genome/annotation/refFlat.refLocus.txt genome/conservation/phastCons/csstat.txt .
compare_kept peaks_location.txt peaks_cons.cod peaks_ctl.cod peaks_nearest.cod peaks_neighbors.cod genes.bed12 \
  refFlat.refLocus.txt csstat.txt

# ChIP-seq: the demo's walk-through, as the README gives it.
HOME="$scratch" XDG_DATA_HOME="$scratch/data" "$source/scripts/demo-chipseq-run.sh" "$install" ||
  fail "the ChIP-seq walk-through failed"
for file in chip_one.bar chip_one_F.bar chip_one_R.bar chip_two.pos.bar chip_two_F.pos.bar \
            chip_two_R.pos.bar chip_two.neg.bar chip_two_F.neg.bar chip_two_R.neg.bar chip_two.log2fc.bar; do
  [ -s "$file" ] || fail "$file is missing"
done

# The overlap table and the explorations name the files they read, which lie
# in this run's scratch folder.
sed -i "s|$demo/|DEMO/|g" overlap.counts chip_one.txt chip_two.txt
compare_kept regions.cod peaks_ext.cod overlap.counts overlap.overlap1 peaks_ext.fa reads.aln \
  reads.aln.sort reads.aln.sort.bar reads.aln.sort.bar_F.bar reads.aln.sort.bar_R.bar \
  reads.aln.sort.bar_C.bar chip_one.txt chip_two.txt chip_two.txt.fdr chip_one.cod chip_two.cod
# Motifs: mapping, enrichment, clusters and region statistics on the demo's
# motif files, against the genome's precomputed background.
k run single-matrix-cod MotifFile=@motif_a.mat RegionFile=@motif_pos.cod Genome=demo_genome \
    OutputFile="$demo/motif_a_sites.cod"
k run single-consensus-cod MotifFile=@motif_a.cons RegionFile=@motif_pos.cod Genome=demo_genome \
    OutputFile="$demo/motif_a_words.cod" MC=1
k run single-matrix-fasta MotifFile=@motif_a.mat FastaFile=@motif_seqs.fa OutputFile="$demo/motif_a_fa.cod"
k run single-consensus-fasta MotifFile=@motif_a.cons FastaFile=@motif_seqs.fa OutputFile="$demo/motif_a_fa_words.cod"
k run single-matrix-enrichment-curve MotifFile=@motif_a.mat PosRegions=@motif_pos.cod NegRegions=@motif_neg.cod \
    Genome=demo_genome OutputFile="$demo/motif_a_curve.txt" TierSize=10
k run single-consensus-enrichment-curve MotifFile=@motif_a.cons PosRegions=@motif_pos.cod \
    NegRegions=@motif_neg.cod Genome=demo_genome OutputFile="$demo/motif_a_word_curve.txt" TierSize=10 MC=1
k run multiple-matrix-enrichment-level-comparison MotifFile=@motifs.matl PosRegions=@motif_pos.cod \
    NegRegions=@motif_neg.cod Genome=demo_genome OutputFile="$demo/motif_levels.txt" ListSpecified=Yes
k run multiple-consensus-enrichment-level-comparison MotifFile=@motifs.consl PosRegions=@motif_pos.cod \
    NegRegions=@motif_neg.cod Genome=demo_genome OutputFile="$demo/motif_word_levels.txt" ListSpecified=Yes
k run from-motif-mapping-result InputFile=@motif_a_sites.cod OutputFile="$demo/motif_a_clusters.cod"
k run region-stats PriReg=@chip_two.cod PriBar=@chip_sample.aln.sort.bar SecBar=@chip_control.aln.sort.bar \
    SecReg=@motif_pos.cod PriBind=@motif_a_sites.cod ExportFolder="$demo" ProjectTitle=motif_stats
compare_kept motif_a_sites.cod motif_a_words.cod motif_a_fa.cod motif_a_fa_words.cod motif_a_curve.txt \
  motif_a_word_curve.txt motif_levels.txt motif_word_levels.txt motif_a_clusters.cod \
  motif_a_clusters.cod.cluster.cod motif_stats.cod
# Tiling arrays, the text path: the demo's raw table normalised on the log2
# scale, imported as a BAR dataset, the highest signal of two of its arrays
# in the planted regions, and peak detection with the dialog's defaults.
k run quantile-txt Input=@tiling.txt OutputFile="$demo/tiling_q.txt" LowerBound=1 Log2=1
k run import-from-txt Source=@tiling_q.txt ProjectFile="$demo/tiling_txt.kvs" Sort=1
k run retrieve-signal-for-specific-regions Regions=@tiling_txt_truth.cod OutputFile="$demo/tiling_txt_max.txt" \
    Signals=@tiling_txt_ChIP1.bar,@tiling_txt_input1.bar
k run peak-detection-tarnel Dataset=tiling_txt OutputBase="$demo/tiling_txt_peaks"
sed -i "s|$demo/|DEMO/|g" tiling_txt.kvs
compare_kept tiling_txt.kvs tiling_txt_ChIP1.bar tiling_txt_max.txt tiling_txt_peaks_all.cod tiling_txt_peaks_1.ma.bar
# Tiling arrays: Quantile (CEL+BPMAP) on the demo's dataset (two libraries,
# four samples), with the dialog's defaults (a BAR per CEL file, which the
# dataset file names), and again in a folder of its own with PM-MM, masked
# and outlier cells removed and the single TXT. Kept as checksums.
k run quantile-cel-bpmap Dataset=demo_tiling OutputBase="$demo/tiling_norm"
bars=$(sed -n 's/^bar_file_[0-9_]*=//p' tiling_norm.kvs)
for file in $bars; do [ -s "$file" ] || fail "$file, named by tiling_norm.kvs, is missing"; done
mkdir -p pmmm
k run quantile-cel-bpmap Dataset=demo_tiling OutputBase="$demo/pmmm/tiling_pmmm" RemoveMasked=1 RemoveOutliers=1 \
    Intensity=PM-MM "OutputMode=Single TXT"
sha256sum $bars pmmm/tiling_pmmm.txt > tiling_import.sha256
# Peak detection on the normalised dataset with the dialog's defaults, then
# the strongest ChIP and input signal in the regions it found.
k run peak-detection-tarnel Dataset=tiling_norm OutputBase="$demo/tiling_peaks"
k run retrieve-signal-for-specific-regions Regions=@tiling_peaks_all.cod OutputFile="$demo/tiling_peaks_max.txt" \
    Signals=@chip1_A.cel.bar,@input1_A.cel.bar
compare_kept tiling_import.sha256 tiling_peaks_all.cod tiling_peaks_max.txt
# Modules: MistalScan with the demo's two matrices and Mistal on the
# sequences with planted pairs and lone sites, both after the hard mask.
k run mistalscan InputFile=@discovery_seqs.fa OutputFile="$demo/modules_scan.txt" \
    Motifs=@motif_a.mat,@motif_b.mat
k run mistal InputFile=@discovery_seqs.fa OutputFile="$demo/modules_found.txt" K=2 MinWidth=6 MaxWidth=12 \
    Iterations=300
compare_kept modules_scan.txt modules_scan.txt_module.txt modules_scan.txt_motifs.txt modules_found.txt \
  modules_found.txt_1.mat modules_found.txt_2.mat
# New motif discovery: the Gibbs sampler on the demo's planted sequences with
# the dialog's defaults but two motifs (its fixed seed: the same bytes each run).
k run gibbs-motif-sampler InputFile=@discovery_seqs.fa outFile="$demo/discovery" nMotifNum=2
grep -q "item_name=discovery_1.mat" discovery.kvs || fail "discovery.kvs does not list discovery_1.mat"
compare_kept discovery_1.mat discovery_2.mat discovery.matl discovery_sites.txt

echo "demo tools test passed"
