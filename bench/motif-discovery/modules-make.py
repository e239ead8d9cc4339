#!/usr/bin/env python3
"""Writes a FASTA of sequences with planted modules and lone sites, for the
module benchmark: a quarter hold a module (one site of each of two motifs,
20 to 80 bases apart, order and strands drawn), a quarter a lone site of the
first motif, a quarter a lone site of the second, a quarter nothing. The
background is an order-3 Markov chain drawn once from the seed. Each header
holds the truth, e.g. ">mod3 a:41+ b:118-" (1-based forward-strand starts).
    modules-make.py MOTIF_A.mat MOTIF_B.mat SEQUENCES LENGTH SEED > set.fa
"""
import importlib.util
import itertools
import os
import random
import sys

# The demo's generator plants sites the same way; here they are drawn from
# the matrices' frequencies (the demo plants near-consensus sites).
_spec = importlib.util.spec_from_file_location(
    "make_demo_discovery",
    os.path.join(os.path.dirname(os.path.realpath(__file__)), "../../scripts/make-demo-discovery.py"))
demo = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(demo)
read_matrix = demo.read_matrix


def plant(rng, bases, matrix, at, label):
    return demo.plant(rng, bases, matrix, at, label, demo.sampled_site)


def order3_chain(rng):
    chain = {}
    for context in itertools.product("ACGT", repeat=3):
        weights = [rng.uniform(0.5, 1.5) for _ in "ACGT"]
        chain["".join(context)] = weights
    return chain


def background(rng, chain, length):
    bases = rng.choices("ACGT", k=3)
    while len(bases) < length:
        bases += rng.choices("ACGT", weights=chain["".join(bases[-3:])])
    return bases


def main():
    a, b = read_matrix(sys.argv[1]), read_matrix(sys.argv[2])
    count, length, seed = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    rng = random.Random(seed)
    chain = order3_chain(rng)
    quarter = count // 4
    for i in range(quarter):
        bases = background(rng, chain, length)
        first = rng.randrange(10, length - 120)
        second = first + len(a) + rng.randrange(20, 81)
        pair = [(a, "a"), (b, "b")]
        rng.shuffle(pair)
        truth = [plant(rng, bases, pair[0][0], first, pair[0][1]),
                 plant(rng, bases, pair[1][0], second, pair[1][1])]
        print(f">mod{i + 1} " + " ".join(sorted(truth)) + "\n" + "".join(bases))
    for matrix, label in ((a, "a"), (b, "b")):
        for i in range(quarter):
            bases = background(rng, chain, length)
            truth = plant(rng, bases, matrix, rng.randrange(10, length - 20), label)
            print(f">lone_{label}{i + 1} {truth}\n" + "".join(bases))
    for i in range(quarter):
        print(f">none{i + 1}\n" + "".join(background(rng, chain, length)))


main()
