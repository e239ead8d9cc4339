#!/usr/bin/env bash
# The picture of the demo's ChIP-seq walk-through, run by hand: installs a
# build into a neutral folder (scripts/picture-folder.sh), lays the demo out,
# runs the walk-through (scripts/demo-chipseq-run.sh) and saves the genome
# view of the two-sample peak detection's session around its most
# significant peak, drawn by track_server in Debian's Chromium without a
# screen (docs/chipseq-peaks.png unless told otherwise).
#
#   scripts/chipseq-picture.sh [OUT.png]
#
# KORVAN_BUILD_DIR: a configured build folder (default build, configured as
# scripts/run.sh does); PORT: the server's port (default 32199).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$repo/docs/chipseq-peaks.png}")
port=${PORT:-32199}
build=${KORVAN_BUILD_DIR:-$repo/build}

source "$repo/scripts/track-server-run.sh"
source "$repo/scripts/picture-folder.sh"
source "$repo/scripts/page-screenshot.sh"
install_picture_demo "$repo" "$build"
HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
  "$repo/scripts/demo-chipseq-run.sh" "$install"

region=$(awk -F'\t' '$1 == "peak1" {printf "%s:%d-%d", $2, $3 - 1500, $4 + 1500}' "$install/demo/chip_two.cod")
url="http://127.0.0.1:$port/session?name=chip_two&region=$region"
start_track_server "$build/bin/track_server" "$port" "$sessions" "$url"

screenshot_page "$url" "$out" 940,900
remove_picture_folder
echo "the genome view of $url: $out"
