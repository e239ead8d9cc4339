#!/usr/bin/env python3
"""Data for bench/tools/run.sh, the same bytes on every run (fixed seed).

    generate.py FOLDER [GENOME_MB] [REGIONS] [READS]

FOLDER/genome/       chr1..chr5 FASTA files (60 bases a line, about one
                     base in ten in lower-case repeat stretches), chrlist.txt
FOLDER/genome.fa     the same chromosomes in one FASTA file
FOLDER/genome.sizes  chromosome lengths, for bedtools
FOLDER/a.cod, b.cod  REGIONS regions each (50 to 2,000 bases, both strands)
FOLDER/a.bed, b.bed  the same regions as BED6
FOLDER/reads.sam     READS alignments: forward and reverse, clipped, with
                     deletions and insertions, some unmapped, secondary,
                     supplementary or QC-failed
FOLDER/reads.aln     READS reads in ALN form, in no order
"""
import os
import random
import sys

folder = sys.argv[1]
genome_mb = int(sys.argv[2]) if len(sys.argv) > 2 else 100
region_count = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
read_count = int(sys.argv[4]) if len(sys.argv) > 4 else 1_000_000
rng = random.Random(2024)
os.makedirs(os.path.join(folder, "genome"), exist_ok=True)

chromosomes = [("chr%d" % i, genome_mb * 1_000_000 // 5) for i in range(1, 6)]


def sequence(length):
    bases = rng.choices("ACGT", k=length)
    at = 0
    while at < length:
        at += rng.randint(5_000, 15_000)
        stretch = rng.randint(300, 2_000)
        for i in range(at, min(at + stretch, length)):
            bases[i] = bases[i].lower()
        at += stretch
    return "".join(bases)


with open(os.path.join(folder, "genome.fa"), "w") as whole, \
        open(os.path.join(folder, "genome", "chrlist.txt"), "w") as names, \
        open(os.path.join(folder, "genome.sizes"), "w") as sizes:
    for name, length in chromosomes:
        text = sequence(length)
        lines = ">" + name + "\n" + "".join(text[i:i + 60] + "\n" for i in range(0, length, 60))
        whole.write(lines)
        with open(os.path.join(folder, "genome", name + ".fa"), "w") as one:
            one.write(lines)
        names.write(name + "\n")
        sizes.write("%s\t%d\n" % (name, length))

for set_name in ("a", "b"):
    with open(os.path.join(folder, set_name + ".cod"), "w") as cod, \
            open(os.path.join(folder, set_name + ".bed"), "w") as bed:
        cod.write("#id\tchr\tstart\tend\tstrand\n")
        for i in range(region_count):
            name, length = rng.choice(chromosomes)
            size = rng.randint(50, 2_000)
            start = rng.randint(1, length - size + 1)
            strand = rng.choice("+-")
            ident = "%s%d" % (set_name, i + 1)
            cod.write("%s\t%s\t%d\t%d\t%s\n" % (ident, name, start, start + size - 1, strand))
            bed.write("%s\t%d\t%d\t%s\t0\t%s\n" % (name, start - 1, start + size - 1, ident, strand))

cigars = [("36M", 36), ("4S32M", 32), ("10M2D26M", 38), ("30M6S", 30), ("12M3I21M", 33), ("20M500N16M", 536)]
with open(os.path.join(folder, "reads.sam"), "w") as sam, open(os.path.join(folder, "reads.aln"), "w") as aln:
    sam.write("@HD\tVN:1.6\tSO:unsorted\n")
    for name, length in chromosomes:
        sam.write("@SQ\tSN:%s\tLN:%d\n" % (name, length))
    for i in range(read_count):
        name, length = rng.choice(chromosomes)
        cigar, span = rng.choice(cigars)
        pos = rng.randint(1, length - span)
        reverse = rng.random() < 0.5
        flag = 16 if reverse else 0
        kind = rng.random()
        if kind < 0.03:
            sam.write("r%d\t4\t*\t0\t0\t*\t*\t0\t0\t*\t*\n" % i)
            continue
        if kind < 0.05:
            flag |= rng.choice((0x100, 0x200, 0x800))
        sam.write("r%d\t%d\t%s\t%d\t60\t%s\t*\t0\t0\t*\t*\n" % (i, flag, name, pos, cigar))
        aln.write("%s\t%d\t%s\n" % (name, pos + span - 1 if reverse else pos, "-" if reverse else "+"))
