#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
# With --tools also those of the scripts run by hand: wrk for the display
# server's benchmark, chromium for scripts/browser-check.sh, the
# independent tools bench/tools/ compares korvan-tools with (bedtools,
# samtools, seqtk), the peak caller bench/chipseq/ compares with (macs,
# which gives macs2), the motif searches bench/motif/ compares with
# (python3-biopython, emboss); bench/annotation/ also wants scipy
# (python3-scipy) for its Kolmogorov-Smirnov test. python3 writes the demo's
# simulated reads.
set -euo pipefail
packages=(
  build-essential cmake ninja-build
  libgtest-dev libgmock-dev
  qt6-base-dev
  libcpp-httplib-dev
  libcurl4-gnutls-dev
  libssl-dev
  nlohmann-json3-dev
  zlib1g-dev libhts-dev
  python3
)
[ "${1:-}" = "--tools" ] && packages+=(wrk chromium bedtools samtools seqtk macs python3-scipy python3-biopython emboss)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
