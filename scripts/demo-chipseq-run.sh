#!/usr/bin/env bash
# The demo's ChIP-seq walk-through run through korvan-cli, as the window's
# dialogs run it: both samples to signal and shifted half a fragment, both
# explorations, then both peak detections (one sample at the cut-off its
# exploration suggests) into the demo folder, each adding its outputs and,
# for the peak detections, its browser session to the demo project.
#   scripts/demo-chipseq-run.sh INSTALL     (the demo laid out in INSTALL/demo)
set -euo pipefail
install=$1
demo=$install/demo
cd "$demo"
k() {
  local out
  out=$("$install/korvan-cli" -w demo.kvs "$@" 2>&1) || { echo "korvan-cli $*: $out" >&2; exit 1; }
}

for sample in chip_sample chip_control; do
  k run alignment-bar InputFile="$demo/$sample.aln"
  k run shift-alignment InputFile="$demo/$sample.aln.sort.bar" Offset=100
done
k run one-sample-exploration Genome=demo_genome RegionFile=@chip_sample.aln.sort.bar \
    OutputFile="$demo/chip_one.txt" nW=200 UseShift=1
k run two-sample-exploration Genome=demo_genome PosRegionFile=@chip_sample.aln.sort.bar \
    NegRegionFile=@chip_control.aln.sort.bar OutputFile="$demo/chip_two.txt" nW=200 UseShift=1
cutoff=$(sed -n 's/^# suggested cut-off: \([0-9]*\).*/\1/p' chip_one.txt)
[ -n "$cutoff" ] || { echo "chip_one.txt suggests no cut-off" >&2; exit 1; }
k run one-sample-peak-detection RegionFile=@chip_sample.aln.sort.bar ExportFolder="$demo" \
    ProjectTitle=chip_one nW=200 nS=50 nC="$cutoff" UseShift=1 BRefine=1
k run two-sample-peak-detection PosRegionFile=@chip_sample.aln.sort.bar \
    NegRegionFile=@chip_control.aln.sort.bar ExportFolder="$demo" ProjectTitle=chip_two \
    FDRFile="$demo/chip_two.txt.fdr" dC=0.05 nW=200 nWC=1 nS=50 UseShift=1 BRefine=1
