#!/usr/bin/env python3
"""Writes demo/tiling.txt, the demo's tiling-array table for the TXT path
(Import from TXT, Quantile (TXT)), and demo/tiling_txt_truth.cod, the
regions planted in it.

A probe every 35 bases on the demo genome (chr1 250,000 bp, chr2 200,000
bp); four arrays ChIP1, ChIP2, input1, input2 of raw intensities:
2^(8 + probe affinity + array shift + noise + enrichment), where the probe
affinity (sd 0.6) is shared by all arrays, as a probe's sequence is, the
noise has sd 0.25, and the two ChIP arrays carry 10 enriched regions of
400 to 1,000 bases whose enrichment rises to 2 (log2) at their centre.
The same bytes every time (a fixed seed).
    scripts/make-demo-tiling-txt.py DEMO_FOLDER
"""
import math
import os
import random
import sys

CHROMOSOMES = [("chr1", 250000), ("chr2", 200000)]
STEP = 35
ARRAYS = [("ChIP1", 0.1, True), ("ChIP2", -0.1, True), ("input1", 0.2, False), ("input2", -0.2, False)]


def planted(rng):
    regions = []
    while len(regions) < 10:
        name, length = rng.choice(CHROMOSOMES)
        width = rng.randrange(400, 1001)
        start = rng.randrange(2000, length - 2000 - width)
        if any(n == name and abs(s - start) < 3000 for n, s, _ in regions):
            continue
        regions.append((name, start, start + width - 1))
    return sorted(regions, key=lambda r: ([c for c, _ in CHROMOSOMES].index(r[0]), r[1]))


def enrichment(regions, name, position):
    for n, start, end in regions:
        if n == name and start <= position <= end:
            half = (end - start) / 2
            return 2.0 * (1 - abs(position - (start + half)) / (half + 1)) ** 0.5
    return 0.0


def main():
    folder = sys.argv[1]
    rng = random.Random(28)
    regions = planted(rng)
    with open(os.path.join(folder, "tiling_txt_truth.cod"), "w") as out:
        out.write("#id\tchr\tstart\tend\tstrand\n")
        for i, (name, start, end) in enumerate(regions, 1):
            out.write(f"planted{i}\t{name}\t{start}\t{end}\t.\n")
    with open(os.path.join(folder, "tiling.txt"), "w") as out:
        out.write("#chr\tpos\t" + "\t".join(name for name, _, _ in ARRAYS) + "\n")
        for name, length in CHROMOSOMES:
            for position in range(1, length - 25, STEP):
                affinity = rng.gauss(0, 0.6)
                lift = enrichment(regions, name, position + 12)
                values = []
                for _, shift, chip in ARRAYS:
                    log2 = 8 + affinity + shift + rng.gauss(0, 0.25) + (lift if chip else 0.0)
                    values.append(f"{2 ** log2:.1f}")
                out.write(f"{name}\t{position}\t" + "\t".join(values) + "\n")


if __name__ == "__main__":
    main()
