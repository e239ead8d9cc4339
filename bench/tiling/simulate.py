#!/usr/bin/env python3
"""Probe-level ChIP-chip data with planted enriched regions.

Writes, in OUT: one BAR per array and library (chip1_K.bar, chip2_K.bar,
input1_K.bar, input2_K.bar ...), truth.cod (the planted regions) and
args.txt, an array_peaks argument file as the workbench writes it.

Model, on the log2 scale, for probe p of array a:
    y = 8 + affinity(p) + batch(a) + enrichment(p) [ChIP only] + noise
affinity(p) is the probe effect: a GC-count term (probes of 25 bases with a
GC count from the local base composition, 0.12 log2 per G/C above 12) plus
a probe-specific part N(0, 0.3), shared by every array, as sequence-driven
affinity is; batch(a) ~ N(0, 0.1); noise ~ N(0, SIGMA) with heavier tails
(a t with 5 degrees of freedom, scaled). A planted region of W bp raises
the probes in it by a peak-shaped amount (a triangle of height HEIGHT on a
plateau of height HEIGHT/2), as a sheared-fragment profile is.
"""
import argparse
import math
import os
import random
import struct


def bar_bytes(sequences):
    def s(text):
        b = text.encode()
        return struct.pack(">i", len(b)) + b
    out = bytearray(b"barr\r\n\032\n")
    out += struct.pack(">fii", 2.0, len(sequences), 2) + struct.pack(">ii", 2, 1) + struct.pack(">i", 0)
    for name, positions, values in sequences:
        out += s(name) + s("sim") + s("v1") + struct.pack(">i", 0) + struct.pack(">i", len(positions))
        for p, v in zip(positions, values):
            out += struct.pack(">if", p, v)
    return bytes(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--probes", type=int, default=13000, help="probes per library")
    ap.add_argument("--libraries", type=int, default=1)
    ap.add_argument("--chip", type=int, default=2)
    ap.add_argument("--input", type=int, default=2)
    ap.add_argument("--regions", type=int, default=20, help="planted regions per library")
    ap.add_argument("--height", type=float, default=1.2, help="log2 enrichment at a region's summit")
    ap.add_argument("--sigma", type=float, default=0.35)
    ap.add_argument("--spacing", type=int, default=35)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--method", choices=["ma", "hmm"], default="ma")
    ap.add_argument("--fdr", type=int, default=0, help="0 left tail, 1 permutation, 2 UMS, 3 none")
    ap.add_argument("--permutations", type=int, default=10)
    ap.add_argument("--cutoff", type=float, default=3.0, help="the MA cut-off")
    ap.add_argument("--posterior", type=float, default=0.5, help="the posterior cut-off")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    os.makedirs(args.out, exist_ok=True)
    arrays = [f"chip{i + 1}" for i in range(args.chip)] + [f"input{i + 1}" for i in range(args.input)]
    truth = []
    for lib in range(1, args.libraries + 1):
        # Two chromosomes, probes every SPACING bp with a hole now and then.
        chroms = []
        per = [args.probes // 2, args.probes - args.probes // 2]
        for c, n in enumerate(per):
            name = f"chr{lib}_{c + 1}" if args.libraries > 1 else f"chr{c + 1}"
            pos, x = [], 1000
            for _ in range(n):
                pos.append(x)
                x += args.spacing if rng.random() > 0.002 else args.spacing + rng.randint(400, 3000)
            chroms.append((name, pos))
        enrich = {name: [0.0] * len(pos) for name, pos in chroms}
        for r in range(args.regions):
            name, pos = chroms[r % len(chroms)]
            width = rng.randint(500, 1200)
            while True:
                start = rng.randint(pos[0] + 2000, pos[-1] - 2000 - width)
                end = start + width
                if all(t[0] != name or end + 2000 < t[1] or start > t[2] + 2000 for t in truth):
                    break
            truth.append((name, start, end))
            mid = (start + end) / 2
            for i, p in enumerate(pos):
                if start <= p <= end:
                    shape = 1 - abs(p - mid) / (width / 2)
                    enrich[name][i] = args.height * (0.5 + 0.5 * shape)
        gc_walk = {}
        for name, pos in chroms:
            # GC count of each 25-mer follows the local composition (a slow walk).
            level, gcs = 0.41, []
            for _ in pos:
                level = min(0.7, max(0.25, level + rng.gauss(0, 0.01)))
                gcs.append(sum(rng.random() < level for _ in range(25)))
            gc_walk[name] = gcs
        affinity = {name: [0.12 * (g - 12) + rng.gauss(0, 0.3) for g in gc_walk[name]] for name, _ in chroms}
        for a in arrays:
            batch = rng.gauss(0, 0.1)
            seqs = []
            for name, pos in chroms:
                vals = []
                for i in range(len(pos)):
                    t5 = rng.gauss(0, 1) / math.sqrt(sum(rng.gauss(0, 1) ** 2 for _ in range(5)) / 5)
                    y = 8 + affinity[name][i] + batch + args.sigma * t5 * math.sqrt(3 / 5)
                    if a.startswith("chip"):
                        y += enrich[name][i]
                    vals.append(y)
                seqs.append((name, pos, vals))
            with open(os.path.join(args.out, f"{a}_{lib}.bar"), "wb") as f:
                f.write(bar_bytes(seqs))
    with open(os.path.join(args.out, "truth.cod"), "w") as f:
        f.write("#id\tchr\tstart\tend\tstrand\n")
        for i, (name, s, e) in enumerate(truth):
            f.write(f"planted{i + 1}\t{name}\t{s}\t{e}\t.\n")
    hmm = args.method == "hmm"
    lines = [
        "[Comparison Type] (1: One Sample; 2: Two Sample; 3: Multiple Sample) = 2",
        f"[Working Directory] = {os.path.abspath(args.out)}/",
        "[Project Title] = run",
        f"[No. of Libraries] = {args.libraries}",
        f"[No. of Samples] = {len(arrays)}",
        "[No. of Groups] = 2",
        "[Data]",
    ]
    for a in arrays:
        lines.append(f"{1 if a.startswith('chip') else 2}->{a}")
        lines += [f"{a}_{lib}.bar" for lib in range(1, args.libraries + 1)]
    lines += [
        "[Patterns of Interest]", "1>2",
        "[Masking Bad Data Points] (0:No, 1:Yes) = 0",
        "[Truncation Lower Bound] = -1000000.000000", "[Truncation Upper Bound] = 1000000.000000",
        "[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 0",
        "[Common Variance Groups] = 1", "1 2", "",
        f"[Method to Combine Neighboring Probes] (0:HMM, 1:MA) = {0 if hmm else 1}",
        f"[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; 3: No FDR) = {args.fdr}",
        "[W] = 5", "[Window Boundary] = 300",
        "[Standardize MA Statistics] (0:No; 1:Yes) = 1",
        f"[Region Boundary Cutoff, MA>] = {args.cutoff:f}",
        "[Expected Hybridization Length] = 28",
        f"[Posterior Probability Cutoff, P>] = {args.posterior:f}",
        "[G0 Selection Criteria, p%] = 0.010000", "[G1 Selection Criteria, q%] = 0.050000",
        f"[Selection Offset] = {1 if hmm else 6}", "[Grid Size] = 1000", f"[Number of Permutations] = {args.permutations}",
        "[Exchangeable Groups] = 1", "1 2", "",
        "[Max Gap within a Region] = 300", "[Max Run of Insignificant Probes within a Region] = 5",
        "[Min Region Length] = 100", "[Min No. of Significant Probes within a Region] = 5",
    ]
    with open(os.path.join(args.out, "args.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
