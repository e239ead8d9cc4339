#!/bin/sh
# array_qnorm against Bioconductor's normalize.quantiles on the same table:
# ROWS probes (default 200000) on ARRAYS arrays (default 4), values rounded
# to one decimal so that ties are common, 1% missing. Prints the largest
# relative difference and both times. Needs r-bioc-preprocesscore.
#   bench/tiling/quantile-compare.sh [TOOLS] [ROWS] [ARRAYS]
set -eu
tools=${1:-build-release/bin/korvan-tools}
rows=${2:-200000}
arrays=${3:-4}
if ! Rscript -e 'library(preprocessCore)' >/dev/null 2>&1; then
  echo "skipped: R with preprocessCore (Debian r-bioc-preprocesscore) is not installed"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$rows" "$arrays" > "$work/in.txt" <<'PY'
import random, sys
rows, arrays = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(8)
print("#chr\tpos\t" + "\t".join(f"array{a + 1}" for a in range(arrays)))
for i in range(rows):
    values = []
    for a in range(arrays):
        if rng.random() < 0.01:
            values.append("NA")
        else:
            values.append(f"{rng.lognormvariate(6 + 0.2 * a, 1.0 + 0.1 * a):.1f}")
    print(f"chr1\t{35 * i + 1}\t" + "\t".join(values))
PY
start=$(date +%s.%N)
"$tools" array_qnorm -i "$work/in.txt" -o "$work/ours.txt" -c 2 -l -1000000 -u 1000000 -t 0 >/dev/null
ours=$(echo "$(date +%s.%N) - $start" | bc)
cat > "$work/r.R" <<'R'
args <- commandArgs(TRUE)
library(preprocessCore)
x <- as.matrix(read.delim(args[1], comment.char = "", colClasses = c("NULL", "NULL", rep("numeric", as.integer(args[3])))))
started <- Sys.time()
y <- normalize.quantiles(x)
cat(sprintf("normalize.quantiles alone: %.2f s\n", as.numeric(Sys.time() - started, units = "secs")))
ours <- as.matrix(read.delim(args[2], comment.char = "", colClasses = c("NULL", "NULL", rep("numeric", as.integer(args[3])))))
stopifnot(all(is.na(y) == is.na(ours)))
d <- abs(y - ours) / pmax(abs(y), 1e-300)
cat(sprintf("largest relative difference: %.3g over %d values\n", max(d, na.rm = TRUE), sum(!is.na(y))))
R
start=$(date +%s.%N)
Rscript "$work/r.R" "$work/in.txt" "$work/ours.txt" "$arrays"
r=$(echo "$(date +%s.%N) - $start" | bc)
echo "array_qnorm (read, normalise, write): ${ours} s; R (read both tables, normalise, compare): ${r} s"
