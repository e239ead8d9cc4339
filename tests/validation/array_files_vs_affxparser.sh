#!/bin/bash
# Compares our CEL and BPMAP readers with Bioconductor's affxparser on the
# same files: ours (written by our writers) and affxparser's own (written by
# its createCel/updateCel and writeTpmap/tpmap2bpmap). Exit 77 (skipped)
# when R or affxparser is not installed.
#   array_files_vs_affxparser.sh PROBE SOURCE_FOLDER
set -euo pipefail
probe=$1
here=$2
if ! command -v Rscript >/dev/null; then
  echo "SKIP: Rscript is not installed (apt-get install r-bioc-affxparser)"
  exit 77
fi
if ! Rscript -e 'quit(status = if (requireNamespace("affxparser", quietly = TRUE)) 0 else 1)' 2>/dev/null; then
  echo "SKIP: the R package affxparser is not installed (apt-get install r-bioc-affxparser)"
  exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$probe" write "$folder"
cp "$here"/../data/arrays/*.bpmap "$here"/../data/arrays/*.cel "$folder"/ 2>/dev/null || true
Rscript "$here/array_files_vs_affxparser.R" "$probe" "$folder"
