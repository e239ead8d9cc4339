#!/usr/bin/env python3
"""Planted-motif sequence sets for judging motif finders.

Writes into OUT: seqs.fa (an order-3 Markov background with sites of 1-3
motifs planted), truth.tsv (sequence, start, end (1-based, inclusive),
strand, motif) and motif_K.mat (the planted matrices, counts of 20).

  generate.py OUT --seed 1 --motifs 2 --sequences 100 --length 500 --abundance 0.6
"""
import argparse
import os
import random

BASES = "ACGT"
COMPLEMENT = {"A": "T", "C": "G", "G": "C", "T": "A"}


def dirichlet(rng, alpha, k=4):
    draws = [rng.gammavariate(alpha, 1.0) for _ in range(k)]
    total = sum(draws)
    return [d / total for d in draws]


def background_chain(rng):
    # An uneven order-3 chain: each 3-base context has its own next-base
    # distribution drawn around an AT-rich composition.
    base = [0.3, 0.2, 0.2, 0.3]
    chain = {}
    for i in range(64):
        context = "".join(BASES[(i >> (2 * s)) & 3] for s in (2, 1, 0))
        weights = dirichlet(rng, 8.0)
        mixed = [0.5 * b + 0.5 * w for b, w in zip(base, weights)]
        total = sum(mixed)
        chain[context] = [m / total for m in mixed]
    return chain


def pick(rng, probabilities):
    r = rng.random()
    for letter, p in zip(BASES, probabilities):
        r -= p
        if r < 0:
            return letter
    return BASES[-1]


def background_sequence(rng, chain, length):
    bases = [rng.choice(BASES) for _ in range(3)]
    while len(bases) < length:
        bases.append(pick(rng, chain["".join(bases[-3:])]))
    return bases[:length]


def planted_matrix(rng, width):
    # Columns dominated by one base (about 80 %), as transcription factor
    # sites often are.
    matrix = []
    for _ in range(width):
        top = rng.randrange(4)
        column = dirichlet(rng, 0.5)
        column = [0.2 * c for c in column]
        column[top] += 0.8
        matrix.append(column)
    return matrix


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--motifs", type=int, default=1, choices=(1, 2, 3))
    parser.add_argument("--sequences", type=int, default=100)
    parser.add_argument("--length", type=int, default=500)
    parser.add_argument("--abundance", type=float, default=0.7,
                        help="the share of sequences holding a site of each motif")
    parser.add_argument("--width", type=int, default=12)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    chain = background_chain(rng)
    matrices = [planted_matrix(rng, args.width) for _ in range(args.motifs)]
    for k, matrix in enumerate(matrices, 1):
        with open(os.path.join(args.out, "motif_%d.mat" % k), "w") as out:
            for column in matrix:
                out.write("\t".join(str(round(20 * p)) for p in column) + "\n")
    with open(os.path.join(args.out, "seqs.fa"), "w") as fasta, \
            open(os.path.join(args.out, "truth.tsv"), "w") as truth:
        truth.write("#sequence\tstart\tend\tstrand\tmotif\n")
        for n in range(args.sequences):
            name = "s%d" % (n + 1)
            bases = background_sequence(rng, chain, args.length)
            taken = []
            for k, matrix in enumerate(matrices, 1):
                if rng.random() >= args.abundance:
                    continue
                width = len(matrix)
                for _ in range(50):
                    start = rng.randrange(args.length - width + 1)
                    if all(start + width <= a or b <= start for a, b in taken):
                        break
                else:
                    continue
                site = [pick(rng, column) for column in matrix]
                strand = rng.choice("+-")
                if strand == "-":
                    site = [COMPLEMENT[b] for b in reversed(site)]
                bases[start:start + width] = site
                taken.append((start, start + width))
                truth.write("%s\t%d\t%d\t%s\tmotif_%d\n" % (name, start + 1, start + width, strand, k))
            fasta.write(">%s\n" % name)
            text = "".join(bases)
            for i in range(0, len(text), 60):
                fasta.write(text[i:i + 60] + "\n")


if __name__ == "__main__":
    main()
