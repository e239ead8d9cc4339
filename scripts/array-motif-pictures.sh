#!/usr/bin/env bash
# The pictures of the demo's tiling-array and motif-discovery runs, made by
# hand: installs a build into a neutral folder (scripts/picture-folder.sh),
# lays the demo out, runs Quantile (CEL+BPMAP) and Peak Detection on the demo
# dataset and the Gibbs Motif Sampler on the demo's planted sequences
# through korvan-cli, and saves, drawn by track_server in Debian's Chromium
# without a screen:
#   docs/tiling-peaks.png      the peak detection's session around its first region
#   docs/discovery-logos.png   the logos of the motifs the sampler found
#   docs/cel-image.png         the image of one of the demo's CEL arrays
#
#   scripts/array-motif-pictures.sh [DOCS_FOLDER]
#
# KORVAN_BUILD_DIR: a configured build folder (default build, configured as
# scripts/run.sh does); PORT: the server's port (default 32199).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
docs=$(realpath -m "${1:-$repo/docs}")
port=${PORT:-32199}
build=${KORVAN_BUILD_DIR:-$repo/build}

source "$repo/scripts/track-server-run.sh"
source "$repo/scripts/picture-folder.sh"
source "$repo/scripts/page-screenshot.sh"
install_picture_demo "$repo" "$build"

demo=$install/demo
k() { (cd "$demo" && HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
        "$install/korvan-cli" -w demo.kvs "$@" > /dev/null); }
k run quantile-cel-bpmap Dataset=demo_tiling OutputBase="$demo/tiling_norm"
k run peak-detection-tarnel Dataset=tiling_norm OutputBase="$demo/tiling_peaks"
k run gibbs-motif-sampler InputFile=@discovery_seqs.fa outFile="$demo/discovery" nMotifNum=2
printf '[session]\ntype=motif\n[motif]\nmultiple_motifs=1\nsrc_filename=%s\n' "$demo/discovery.matl" \
  > "$sessions/discovery_logos.ini"
printf '[session]\ntype=cel\n[cel]\nsrc_filename=%s\n' "$demo/tiling/cel/chip1_A.cel" > "$sessions/chip1_A_cel.ini"

region=$(awk -F'\t' '$1 == "region1" {printf "%s:%d-%d", $2, $3 - 1500, $4 + 1500}' "$demo/tiling_peaks_all.cod")
genome_url="http://127.0.0.1:$port/session?name=tiling_peaks&region=$region"
start_track_server "$build/bin/track_server" "$port" "$sessions" "$genome_url"
screenshot_page "$genome_url" "$docs/tiling-peaks.png" 940,900
screenshot_page "http://127.0.0.1:$port/session?name=discovery_logos" "$docs/discovery-logos.png" 940,600
screenshot_page "http://127.0.0.1:$port/session?name=chip1_A_cel" "$docs/cel-image.png" 940,900
remove_picture_folder
echo "pictures: $docs/tiling-peaks.png $docs/discovery-logos.png $docs/cel-image.png"
