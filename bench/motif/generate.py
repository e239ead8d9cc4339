#!/usr/bin/env python3
"""Generated data for the motif benchmark, the same bytes for a seed.

    generate.py FOLDER [--sequences N] [--length L] [--seed S]

FOLDER/m1.mat, m2.mat: two matrices of counts (20 sites each) of widths 10
and 8. FOLDER/seqs.fa: N random sequences of L bases (upper case, base
frequencies 0.3 0.2 0.2 0.3), a third of them with a site of m1 and a
third with one of m2 drawn from the matrix and planted on a random strand.
FOLDER/genome/: a sequence folder (one chromosome, chrS, holding the
sequences end to end) with FOLDER/pos.cod (the sequences as regions, those
with an m1 site first, in tiers: 100 with a site, then 100 without) and
FOLDER/neg.cod (300 other sequences without an m1 site), for the curve.
"""
import argparse
import os
import random

M1 = ["2 14 2 2", "17 1 1 1", "1 1 17 1", "1 1 1 17", "8 8 2 2", "1 17 1 1", "1 1 17 1", "15 3 1 1", "2 2 2 14", "5 5 5 5"]
M2 = ["1 1 1 17", "1 1 17 1", "17 1 1 1", "1 1 17 1", "1 1 1 17", "1 17 1 1", "17 1 1 1", "1 1 14 4"]
COMPLEMENT = str.maketrans("ACGT", "TGCA")


def draw_site(rng, rows):
    site = ""
    for row in rows:
        weights = [float(w) for w in row.split()]
        site += rng.choices("ACGT", weights)[0]
    return site if rng.random() < 0.5 else site.translate(COMPLEMENT)[::-1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--sequences", type=int, default=3000)
    parser.add_argument("--length", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=5)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(os.path.join(args.folder, "genome"), exist_ok=True)
    for name, rows in (("m1", M1), ("m2", M2)):
        with open(os.path.join(args.folder, name + ".mat"), "w") as out:
            out.write("\n".join(rows) + "\n")
    sequences, with_m1 = [], []
    for i in range(args.sequences):
        bases = "".join(rng.choices("ACGT", [0.3, 0.2, 0.2, 0.3], k=args.length))
        kind = i % 3
        if kind < 2:
            site = draw_site(rng, M1 if kind == 0 else M2)
            at = rng.randrange(0, args.length - len(site))
            bases = bases[:at] + site + bases[at + len(site):]
        sequences.append(bases)
        with_m1.append(kind == 0)
    with open(os.path.join(args.folder, "seqs.fa"), "w") as out:
        for i, bases in enumerate(sequences):
            out.write(f">s{i + 1}\n" + "".join(bases[j:j + 60] + "\n" for j in range(0, len(bases), 60)))
    genome = "".join(sequences)
    with open(os.path.join(args.folder, "genome", "chrS.sq"), "w") as out:
        out.write(genome)
    with open(os.path.join(args.folder, "genome", "chrlist.txt"), "w") as out:
        out.write("chrS\n")
    with open(os.path.join(args.folder, "genome", "chrlen.txt"), "w") as out:
        out.write(f"{len(genome)}\n")
    regions = [(i + 1, i * args.length + 1, (i + 1) * args.length) for i in range(args.sequences)]
    planted = [r for r, m in zip(regions, with_m1) if m]
    plain = [r for r, m in zip(regions, with_m1) if not m]
    positives = planted[:100] + plain[:100]
    negatives = plain[100:400]
    for name, rows in (("pos.cod", positives), ("neg.cod", negatives)):
        with open(os.path.join(args.folder, name), "w") as out:
            out.write("#id\tchr\tstart\tend\tstrand\n")
            out.writelines(f"s{i}\tchrS\t{start}\t{end}\t+\n" for i, start, end in rows)


if __name__ == "__main__":
    main()
