#!/usr/bin/env python3
"""Writes the demo's motif files from the demo genome's sequence folder.

Two weight matrices (20 made-up sites each: the consensus letter 17 times,
each other letter once), their consensus words, a matrix list and a
consensus list; motif_pos.cod, 40 ranked positive regions of 300 bases, the
first 20 centred on the genome's closest matches of motif_a (exact ones
first, then one mismatch, repeats avoided), the last 20 drawn at random; and
motif_neg.cod, 100 negative regions drawn at random. motif_seqs.fa holds 20
random sequences of 200 bases with a motif_a site planted in the first ten.
The same bytes every time (a fixed seed).
    scripts/make-demo-motifs.py SEQUENCE_FOLDER OUTPUT_FOLDER
"""
import os
import random
import sys

MOTIFS = {"motif_a": "TGAGTCAC", "motif_b": "CCAATCAG"}
REGION = 300
COMPLEMENT = str.maketrans("ACGTacgt", "TGCAtgca")


def matrix(consensus):
    return "".join(" ".join("17" if base == letter else "1" for base in "ACGT") + "\n" for letter in consensus)


def genome(folder):
    names = open(os.path.join(folder, "chrlist.txt")).read().split()
    return {name: open(os.path.join(folder, name + ".sq")).read() for name in names}


def matches(chromosomes, word):
    """(mismatches, chr, start) of the windows within one mismatch of WORD on either strand, no repeats."""
    found = []
    other = word.translate(COMPLEMENT)[::-1]
    for name, bases in chromosomes.items():
        for start in range(len(bases) - len(word) + 1):
            window = bases[start:start + len(word)]
            if not window.isupper():
                continue
            best = min(sum(a != b for a, b in zip(window, w)) for w in (word, other))
            if best <= 1:
                found.append((best, name, start + 1))
    return sorted(found)


def random_regions(chromosomes, rng, count, taken):
    regions = []
    names = sorted(chromosomes)
    while len(regions) < count:
        name = rng.choice(names)
        start = rng.randrange(1, len(chromosomes[name]) - REGION)
        if any(chr_ == name and abs(s - start) < REGION for chr_, s in taken):
            continue
        taken.append((name, start))
        regions.append((name, start))
    return regions


def write_cod(path, prefix, regions):
    with open(path, "w") as out:
        out.write("#id\tchr\tstart\tend\tstrand\n")
        for i, (name, start) in enumerate(regions, 1):
            out.write(f"{prefix}{i}\t{name}\t{start}\t{start + REGION - 1}\t+\n")


def main():
    source, target = sys.argv[1], sys.argv[2]
    rng = random.Random(27)
    chromosomes = genome(source)
    for name, word in MOTIFS.items():
        open(os.path.join(target, name + ".mat"), "w").write(matrix(word))
        open(os.path.join(target, name + ".cons"), "w").write(word + "\n")
    open(os.path.join(target, "motifs.matl"), "w").write("".join(f"{n}.mat\t500\n" for n in MOTIFS))
    open(os.path.join(target, "motifs.consl"), "w").write("".join(f"{n}.cons\t1\t0\n" for n in MOTIFS))
    taken = []
    positives = []
    for _, name, start in matches(chromosomes, MOTIFS["motif_a"]):
        begin = start - REGION // 2
        if begin < 1 or any(c == name and abs(s - begin) < REGION for c, s in taken):
            continue
        taken.append((name, begin))
        positives.append((name, begin))
        if len(positives) == 20:
            break
    positives += random_regions(chromosomes, rng, 20, taken)
    write_cod(os.path.join(target, "motif_pos.cod"), "pos", positives)
    write_cod(os.path.join(target, "motif_neg.cod"), "neg", random_regions(chromosomes, rng, 100, taken))
    with open(os.path.join(target, "motif_seqs.fa"), "w") as out:
        for i in range(20):
            bases = "".join(rng.choice("ACGT") for _ in range(200))
            if i < 10:
                at = rng.randrange(0, 200 - 8)
                site = MOTIFS["motif_a"] if i % 2 == 0 else MOTIFS["motif_a"].translate(COMPLEMENT)[::-1]
                bases = bases[:at] + site + bases[at + 8:]
            out.write(f">seq{i + 1}\n" + "".join(bases[j:j + 60] + "\n" for j in range(0, 200, 60)))


if __name__ == "__main__":
    main()
