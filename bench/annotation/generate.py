#!/usr/bin/env python3
"""Generated data for the annotation benchmark, the same bytes every time.

    generate.py FOLDER [--scale S]

A genome of five chromosomes (100 Mb at scale 1: chrlist.txt, chrlen.txt),
20,000 refFlat transcripts of about 18,000 genes on both strands, sorted by
chromosome and TSS (so that ties between equal distances fall the same way
as in a sorted BED), 1,000,000 COD regions of 50 to 2,000 bases, and a
phastCons-style fixedStep wiggle (gzip) of the smallest chromosome.
"""
import gzip
import os
import random
import sys

folder = sys.argv[1]
scale = float(sys.argv[sys.argv.index("--scale") + 1]) if "--scale" in sys.argv else 1.0
rng = random.Random(26)
os.makedirs(folder, exist_ok=True)

chromosomes = [(f"chr{i + 1}", int(n * scale)) for i, n in enumerate([30e6, 25e6, 20e6, 15e6, 10e6])]
with open(f"{folder}/chrlist.txt", "w") as f:
    f.writelines(f"{name}\n" for name, _ in chromosomes)
with open(f"{folder}/chrlen.txt", "w") as f:
    f.writelines(f"{length}\n" for _, length in chromosomes)
total = sum(length for _, length in chromosomes)


def pick_chromosome():
    at = rng.randrange(total)
    for name, length in chromosomes:
        if at < length:
            return name, length
        at -= length


transcripts = []
genes = int(18000 * min(1.0, scale * 10))
for g in range(genes):
    chr_, length = pick_chromosome()
    span = int(2000 * 30 ** rng.random())
    start = rng.randrange(0, length - span - 1)
    strand = rng.choice("+-")
    for variant in range(2 if rng.random() < 0.11 else 1):
        end = start + span if variant == 0 else start + span // 2 + rng.randrange(span // 2)
        count = rng.randint(1, 10)
        cuts = sorted(rng.sample(range(start + 1, end - 1), 2 * count - 2)) if count > 1 else []
        bounds = [start] + cuts + [end]
        exons = [(bounds[2 * k], bounds[2 * k + 1]) for k in range(count)]
        if rng.random() < 0.1:
            cds = (end, end)
        else:
            cds = (min(start + rng.randrange(1, 300), end - 1), max(end - rng.randrange(1, 300), start + 1))
            if cds[0] >= cds[1]:
                cds = (start, end)
        tss = start if strand == "+" else end - 1
        transcripts.append((chr_, tss, f"GENE{g + 1}", f"NM_{len(transcripts) + 1}", strand, start, end, cds, exons))
transcripts.sort(key=lambda t: (t[0], t[1]))
with open(f"{folder}/refFlat.txt", "w") as f, open(f"{folder}/tss.bed", "w") as bed:
    for chr_, tss, symbol, name, strand, start, end, cds, exons in transcripts:
        f.write("\t".join([symbol, name, chr_, strand, str(start), str(end), str(cds[0]), str(cds[1]), str(len(exons)),
                           "".join(f"{a}," for a, _ in exons), "".join(f"{b}," for _, b in exons)]) + "\n")
        bed.write(f"{chr_}\t{tss}\t{tss + 1}\t{name}\t0\t{strand}\n")

regions = []
for r in range(int(1_000_000 * min(1.0, scale * 10))):
    chr_, length = pick_chromosome()
    size = rng.randint(50, 2000)
    start = rng.randrange(1, length - size)
    regions.append((chr_, start, start + size - 1, f"r{r + 1}", rng.choice("+-")))
with open(f"{folder}/regions.cod", "w") as f:
    f.write("#id\tchr\tstart\tend\tstrand\n")
    f.writelines(f"{i}\t{c}\t{s}\t{e}\t{st}\n" for c, s, e, i, st in regions)
with open(f"{folder}/regions.bed", "w") as f:
    f.writelines(f"{c}\t{s - 1}\t{e}\t{i}\t0\t{st}\n" for c, s, e, i, st in sorted(regions, key=lambda x: (x[0], x[1])))

# Scores drift slowly between 0 and 1, with a gap every 1 Mb.
name, length = chromosomes[-1]
with gzip.open(f"{folder}/{name}.phastCons.wigFix.gz", "wt", compresslevel=6) as f:
    value = 0.5
    block = 1_000_000
    for begin in range(0, length, block):
        end = min(begin + block - 1000, length)
        f.write(f"fixedStep chrom={name} start={begin + 1} step=1\n")
        lines = []
        for _ in range(begin, end):
            value = min(1.0, max(0.0, value + rng.uniform(-0.05, 0.05)))
            lines.append(f"{value:.3f}\n")
        f.write("".join(lines))
