#!/usr/bin/env bash
# array_import on arrays of a realistic size, run by hand: a random genome
# of two chromosomes (MB1 and MB2 megabases, default 60 and 50) tiled as the
# demo is (a 25-base probe every 35 bp; chr1 PM/MM, chr2 PM-only) by
# make_demo_tiling on arrays 2,560 and 1,536 cells wide, four samples, then one import with the dialog's defaults
# under /usr/bin/time -v (wall time and peak memory).
#   bench/tiling/import-size.sh BUILD WORK [MB1] [MB2]
# BUILD: a Release build folder (targets korvan-tools and make_demo_tiling).
set -euo pipefail
build=$(realpath "$1") work=$(realpath -m "$2") mb1=${3:-60} mb2=${4:-50}
cmake --build "$build" --target korvan-tools make_demo_tiling > /dev/null
mkdir -p "$work/genome" "$work/tiling/bpmap" "$work/tiling/cel" "$work/out"
python3 - "$work/genome" "$mb1" "$mb2" <<'PY'
import random, sys
folder, sizes = sys.argv[1], [int(sys.argv[2]), int(sys.argv[3])]
rng = random.Random(5)
for name, mb in zip(("chr1", "chr2"), sizes):
    with open(f"{folder}/{name}.fa", "w") as out:
        out.write(f">{name}\n")
        for _ in range(mb * 1000000 // 60):
            out.write("".join(rng.choices("ACGT", k=60)) + "\n")
PY
"$build/bin/make_demo_tiling" "$work/genome" "$work" 2560 1536
ls -l "$work/tiling/bpmap" "$work/tiling/cel" | awk 'NF > 5 {print $5, $9}'
cat > "$work/out/size_arg.txt" <<ARGS
[Project title] =size
[CEL directory] =$work/tiling/cel/
[BPMAP directory] =$work/tiling/bpmap/
[Working directory] =$work/out/
[No. of Libraries] = 2
[Libraries]
demo_A.bpmap
demo_B.bpmap
[No. of Samples] = 4
[Arrays]
>ChIP_1
chip1_A.cel
chip1_B.cel
>ChIP_2
chip2_A.cel
chip2_B.cel
>Input_1
input1_A.cel
input1_B.cel
>Input_2
input2_A.cel
input2_B.cel
[Remove masked cells in the CEL files] (1:yes; 0:no) = 0
[Remove outlier cells in the CEL files] (1:yes; 0:no) = 0
[Apply normalization before computing intensity] (1:yes; 0:no) = 1
[Truncation lower bound before normalization] = 1.000000
[Take log2 transformation before normalization] (1:yes; 0:no) = 1
[How to compute intensity] (0: PM only, 1: PM-MM) = 0
[Truncation lower bound after intensity computation] = -1000000.000000
[Take log2 transformation after intensity computation] (1:yes; 0:no) = 0
[Output mode] (0: multiple BAR, 1: single BAR, 2: single TXT) = 0
ARGS
/usr/bin/time -v "$build/bin/korvan-tools" array_import "$work/out/size_arg.txt" 2>&1 |
  grep -E '^[^\t]|Elapsed|Maximum resident'
