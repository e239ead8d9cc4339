#!/usr/bin/env python3
"""Simulated ChIP-seq reads with planted binding sites, and their truth.

A genome (chromosome names and lengths) gets --sites binding sites at random
centres, away from the chromosome ends and at least --min-distance apart.
Each site is a pile of fragments that cover its centre; fragment lengths are
normal around --fragment-mean (sd --fragment-sd, cut at four sd), and each
fragment is sequenced once, from one end at random: a forward read's 5' end
is the fragment's first base, a reverse read's its last. A site's strength is
drawn from a gamma distribution of mean 1 (shape --strength-shape); its
expected fragment count is --enrichment times its strength times the sample
background's expected reads over one mean fragment length, so --enrichment
is the mean fold of a site's reads over the background beneath it.

The background, in sample and control, is uniform in 1 kb blocks (--block).
With --background poisson every block has the same rate; with nb each block's
rate is drawn from a gamma distribution of mean 1 and shape --nb-size, so the
counts per block follow a negative binomial of that size. Sample and control
share the block rates (a control mirrors the sample's local biases) and get
their reads as exact totals: --sample-reads (sites plus background) and
--control-reads. --null plants no site: sample and control are both pure
background.

Outputs: the reads as ALN (chr, 1-based 5' end, strand; sorted by the
genome's chromosome order, then position, + before -), optionally the same
reads as BED6 with --read-length bases (0-based half-open; a reverse read's
interval ends at its 5' end), and the truth as BED (each site's extent: the
span of its fragments; the name, and the fragment count as the score).
The same arguments always give the same bytes (--seed, printed).
"""

import argparse
import math
import os
import random
import sys

DEFAULT_SEED = 20251
WRITE_CHUNK = 1 << 18


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    genome = p.add_mutually_exclusive_group(required=True)
    genome.add_argument("--chrlen", help="NAME:LENGTH,NAME:LENGTH,... in genome order")
    genome.add_argument("--genome", help="a sequence folder with chrlist.txt and chrlen.txt")
    p.add_argument("--sample", required=True, help="the sample's ALN file")
    p.add_argument("--control", required=True, help="the control's ALN file")
    p.add_argument("--truth", help="the planted sites as BED")
    p.add_argument("--sample-bed", help="the sample's reads as BED6 too")
    p.add_argument("--control-bed", help="the control's reads as BED6 too")
    p.add_argument("--seed", type=int, default=DEFAULT_SEED)
    p.add_argument("--sites", type=int, default=1000)
    p.add_argument("--sample-reads", type=int, default=10_000_000)
    p.add_argument("--control-reads", type=int, default=10_000_000)
    p.add_argument("--enrichment", type=float, default=5.0)
    p.add_argument("--strength-shape", type=float, default=2.0)
    p.add_argument("--fragment-mean", type=float, default=200.0)
    p.add_argument("--fragment-sd", type=float, default=30.0)
    p.add_argument("--background", choices=("poisson", "nb"), default="nb")
    p.add_argument("--nb-size", type=float, default=10.0)
    p.add_argument("--block", type=int, default=1000)
    p.add_argument("--min-distance", type=int, default=5000,
                   help="least distance between two site centres")
    p.add_argument("--edge", type=int, default=2000,
                   help="least distance of a site centre from a chromosome end")
    p.add_argument("--read-length", type=int, default=36)
    p.add_argument("--null", action="store_true", help="no sites: sample and control are background")
    args = p.parse_args(argv)
    positive = {"--sample-reads": args.sample_reads >= 0, "--control-reads": args.control_reads >= 0,
                "--sites": args.sites >= 0, "--enrichment": args.enrichment >= 0,
                "--strength-shape": args.strength_shape > 0, "--fragment-mean": args.fragment_mean >= 1,
                "--fragment-sd": args.fragment_sd >= 0, "--nb-size": args.nb_size > 0,
                "--block": args.block >= 1, "--read-length": args.read_length >= 1,
                "--min-distance": args.min_distance >= 0, "--edge": args.edge >= 0}
    for option, ok in positive.items():
        if not ok:
            p.error(f"{option} is out of range")
    if args.null:
        args.sites = 0
    return args


def read_genome(args):
    """[(name, length)] in genome order."""
    if args.chrlen:
        genome = []
        for item in args.chrlen.split(","):
            name, sep, length = item.rpartition(":")
            if not sep or not name or not length.isdigit() or int(length) < 1:
                sys.exit(f"simulate-chipseq: bad --chrlen entry '{item}' (NAME:LENGTH)")
            genome.append((name, int(length)))
        return genome
    try:
        with open(os.path.join(args.genome, "chrlist.txt")) as f:
            names = [line.strip() for line in f if line.strip()]
        with open(os.path.join(args.genome, "chrlen.txt")) as f:
            lengths = [line.strip() for line in f if line.strip()]
    except OSError as error:
        sys.exit(f"simulate-chipseq: {error}")
    if len(names) != len(lengths) or not all(x.isdigit() and int(x) > 0 for x in lengths):
        sys.exit(f"simulate-chipseq: {args.genome}: chrlist.txt and chrlen.txt do not match")
    return list(zip(names, map(int, lengths)))


# Samplers on one random.Random, so the whole run follows from the seed.

def binomial(rng, n, p):
    """Bin(n, p): inversion by geometric gaps when n*p is small, else
    Hoermann's transformed rejection (BTRS)."""
    if n <= 0 or p <= 0.0:
        return 0
    if p >= 1.0:
        return n
    if p > 0.5:
        return n - binomial(rng, n, 1.0 - p)
    if n * p < 10.0:
        x = y = 0
        c = math.log(1.0 - p)
        while True:
            y += math.floor(math.log(1.0 - rng.random()) / c) + 1
            if y > n:
                return x
            x += 1
    q = 1.0 - p
    spq = math.sqrt(n * p * q)
    b = 1.15 + 2.53 * spq
    a = -0.0873 + 0.0248 * b + 0.01 * p
    c = n * p + 0.5
    vr = 0.92 - 4.2 / b
    alpha = (2.83 + 5.1 / b) * spq
    lpq = math.log(p / q)
    m = math.floor((n + 1) * p)
    h = math.lgamma(m + 1) + math.lgamma(n - m + 1)
    while True:
        u = rng.random() - 0.5
        v = rng.random()
        us = 0.5 - abs(u)
        k = math.floor((2.0 * a / us + b) * u + c)
        if k < 0 or k > n:
            continue
        if us >= 0.07 and v <= vr:
            return k
        if v <= 0.0:
            continue
        v = math.log(v * alpha / (a / (us * us) + b))
        if v <= h - math.lgamma(k + 1) - math.lgamma(n - k + 1) + (k - m) * lpq:
            return k


def poisson(rng, mean):
    """Poisson(mean) by Knuth's product method in slices of at most 30."""
    count = 0
    while mean > 0.0:
        part = min(mean, 30.0)
        mean -= part
        limit = math.exp(-part)
        product = rng.random()
        while product > limit:
            count += 1
            product *= rng.random()
    return count


def multinomial(rng, n, weights):
    """Splits n among the weights by successive binomials."""
    counts = []
    left = float(sum(weights))
    for w in weights:
        k = binomial(rng, n, w / left) if left > 0.0 else 0
        counts.append(k)
        n -= k
        left -= w
    return counts


class Site:
    __slots__ = ("chrom", "centre", "mean", "fragments", "start", "end")

    def __init__(self, chrom, centre):
        self.chrom = chrom
        self.centre = centre


def place_sites(rng, genome, args):
    """Site centres per chromosome index, sorted; none near an end or another."""
    usable = [max(0, length - 2 * args.edge) for _, length in genome]
    total = sum(usable)
    if args.sites and total == 0:
        sys.exit("simulate-chipseq: the chromosomes are too short for sites away from their ends")
    centres = [[] for _ in genome]
    placed = tries = 0
    while placed < args.sites:
        tries += 1
        if tries > 1000 * args.sites + 10000:
            sys.exit(f"simulate-chipseq: could not place {args.sites} sites "
                     f"{args.min_distance} bases apart; lower --sites or --min-distance")
        x = rng.randrange(total)
        index = 0
        while x >= usable[index]:
            x -= usable[index]
            index += 1
        centre = args.edge + 1 + x
        if any(abs(centre - other) < args.min_distance for other in centres[index]):
            continue
        centres[index].append(centre)
        placed += 1
    return [[Site(index, c) for c in sorted(list_)] for index, list_ in enumerate(centres)]


def block_rates(rng, genome, args):
    """Per chromosome, each block's weight: its length times its rate."""
    rates = []
    for _, length in genome:
        weights = []
        for start in range(0, length, args.block):
            size = min(args.block, length - start)
            rate = rng.gammavariate(args.nb_size, 1.0 / args.nb_size) if args.background == "nb" else 1.0
            weights.append(size * rate)
        rates.append(weights)
    return rates


def site_fragments(rng, sites, args):
    """Keys (position * 2 + strand, 1 for -) of one chromosome's site reads;
    sets each site's fragment count and extent."""
    mean, sd = args.fragment_mean, args.fragment_sd
    low = max(1, math.ceil(mean - 4 * sd))
    high = max(low, math.floor(mean + 4 * sd))
    keys = []
    for site in sites:
        site.fragments = poisson(rng, site.mean)
        site.start = site.end = site.centre
        for _ in range(site.fragments):
            length = min(high, max(low, round(rng.gauss(mean, sd))))
            first = site.centre - rng.randrange(length)
            last = first + length - 1
            site.start = min(site.start, first)
            site.end = max(site.end, last)
            keys.append(first * 2 if rng.random() < 0.5 else last * 2 + 1)
    return keys


def background(rng, reads, weights, block, length, keys):
    """Adds reads uniform within blocks chosen by weight to keys."""
    rand = rng.random
    for index, k in enumerate(multinomial(rng, reads, weights)):
        if k:
            start = index * block
            size = min(block, length - start)
            base = (start + 1) * 2
            span = 2 * size
            keys.extend([base + int(rand() * span) for _ in range(k)])


class ReadWriter:
    """Writes sorted keys of one chromosome after another as ALN, and BED6."""

    def __init__(self, aln_path, bed_path, read_length):
        self.aln = open(aln_path, "w", newline="\n")
        self.bed = open(bed_path, "w", newline="\n") if bed_path else None
        self.read_length = read_length
        self.count = 0

    def write(self, name, keys, length):
        keys.sort()
        self.count += len(keys)
        n = self.read_length
        for i in range(0, len(keys), WRITE_CHUNK):
            chunk = keys[i:i + WRITE_CHUNK]
            self.aln.write("".join([f"{name}\t{key >> 1}\t{'+-'[key & 1]}\n" for key in chunk]))
            if self.bed:
                self.bed.write("".join([f"{name}\t{(key >> 1) - 1}\t{min(length, (key >> 1) - 1 + n)}\tr\t0\t+\n"
                                        if not key & 1 else
                                        f"{name}\t{max(0, (key >> 1) - n)}\t{key >> 1}\tr\t0\t-\n"
                                        for key in chunk]))

    def close(self):
        self.aln.close()
        if self.bed:
            self.bed.close()


def main(argv):
    args = parse_args(argv)
    genome = read_genome(args)
    rng = random.Random(args.seed)
    print(f"seed: {args.seed}")

    sites = place_sites(rng, genome, args)
    weights = block_rates(rng, genome, args)
    genome_size = sum(length for _, length in genome)
    per_fragment = args.sample_reads / genome_size * args.fragment_mean
    for site in (s for chrom in sites for s in chrom):
        site.mean = args.enrichment * rng.gammavariate(args.strength_shape, 1.0 / args.strength_shape) \
            * per_fragment

    # Site reads first (their total sets the sample's background), then each
    # chromosome's background from its share of the exact totals.
    site_keys = [site_fragments(rng, chrom, args) for chrom in sites]
    site_reads = sum(len(k) for k in site_keys)
    if site_reads > args.sample_reads:
        sys.exit(f"simulate-chipseq: the sites alone make {site_reads} reads, "
                 f"more than --sample-reads {args.sample_reads}; lower --enrichment")
    totals = [sum(w) for w in weights]
    sample_split = multinomial(rng, args.sample_reads - site_reads, totals)
    control_split = multinomial(rng, args.control_reads, totals)

    sample = ReadWriter(args.sample, args.sample_bed, args.read_length)
    control = ReadWriter(args.control, args.control_bed, args.read_length)
    for index, (name, length) in enumerate(genome):
        keys = site_keys[index]
        site_keys[index] = None
        background(rng, sample_split[index], weights[index], args.block, length, keys)
        sample.write(name, keys, length)
        keys = []
        background(rng, control_split[index], weights[index], args.block, length, keys)
        control.write(name, keys, length)
    sample.close()
    control.close()

    if args.truth:
        with open(args.truth, "w", newline="\n") as f:
            number = 0
            for index, chrom in enumerate(sites):
                for site in chrom:
                    number += 1
                    f.write(f"{genome[index][0]}\t{site.start - 1}\t{site.end}\tsite{number}\t{site.fragments}\t.\n")
    print(f"genome: {len(genome)} chromosomes, {genome_size} bases; background: {args.background}"
          + (f" (size {args.nb_size:g})" if args.background == "nb" else ""))
    print(f"sites: {sum(len(c) for c in sites)}, their reads: {site_reads}")
    print(f"sample reads: {sample.count}, control reads: {control.count}")


if __name__ == "__main__":
    main(sys.argv[1:])
