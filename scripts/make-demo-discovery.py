#!/usr/bin/env python3
"""Writes demo/discovery_seqs.fa, the sequences the demo's motif and module
discovery commands run on.

36 sequences of 200 random bases (GC 42%): 12 hold a module (one motif_a
and one motif_b site 20 to 80 bases apart), 8 a lone motif_a site, 8 a lone
motif_b site, 8 nothing. Sites are the consensus of the demo's two weight
matrices, one base in four sites changed at random (8 bases are short: a
looser site would be lost among the sequences' chance matches), on a random
strand. Each header records the truth, e.g.
">mod3 a:41+ b:118-" (1-based start of the site on the forward strand).
The same bytes every time (a fixed seed).
    scripts/make-demo-discovery.py DEMO_FOLDER
"""
import os
import random
import sys

LENGTH = 200
COMPLEMENT = str.maketrans("ACGT", "TGCA")
BACKGROUND = {"A": 0.29, "C": 0.21, "G": 0.21, "T": 0.29}


def read_matrix(path):
    return [[float(x) for x in line.split()] for line in open(path) if line.strip()]


def consensus_site(rng, matrix):
    """The matrix's consensus, one base in four sites changed."""
    site = ["ACGT"[row.index(max(row))] for row in matrix]
    if rng.random() < 0.25:
        at = rng.randrange(len(site))
        site[at] = rng.choice([b for b in "ACGT" if b != site[at]])
    return "".join(site)


def sampled_site(rng, matrix):
    """A site drawn column by column from the matrix's frequencies."""
    return "".join(rng.choices("ACGT", weights=row)[0] for row in matrix)


def draw_site(rng, matrix, draw):
    site = draw(rng, matrix)
    strand = rng.choice("+-")
    return (site if strand == "+" else site.translate(COMPLEMENT)[::-1]), strand


def background(rng):
    return rng.choices("ACGT", weights=[BACKGROUND[b] for b in "ACGT"], k=LENGTH)


def plant(rng, bases, matrix, at, label, draw=consensus_site):
    site, strand = draw_site(rng, matrix, draw)
    bases[at:at + len(site)] = site
    return f"{label}:{at + 1}{strand}"


def main():
    folder = sys.argv[1]
    rng = random.Random(29)
    a = read_matrix(os.path.join(folder, "motif_a.mat"))
    b = read_matrix(os.path.join(folder, "motif_b.mat"))
    records = []
    for i in range(12):
        bases = background(rng)
        first = rng.randrange(10, LENGTH - 120)
        second = first + len(a) + rng.randrange(20, 81)
        pair = [(a, "a"), (b, "b")]
        rng.shuffle(pair)
        truth = [plant(rng, bases, pair[0][0], first, pair[0][1]),
                 plant(rng, bases, pair[1][0], second, pair[1][1])]
        records.append((f"mod{i + 1} " + " ".join(sorted(truth)), bases))
    for matrix, label in ((a, "a"), (b, "b")):
        for i in range(8):
            bases = background(rng)
            truth = plant(rng, bases, matrix, rng.randrange(10, LENGTH - 20), label)
            records.append((f"lone_{label}{i + 1} {truth}", bases))
    for i in range(8):
        records.append((f"none{i + 1}", background(rng)))
    with open(os.path.join(folder, "discovery_seqs.fa"), "w") as out:
        for header, bases in records:
            text = "".join(bases)
            out.write(f">{header}\n" + "".join(text[j:j + 60] + "\n" for j in range(0, LENGTH, 60)))


if __name__ == "__main__":
    main()
