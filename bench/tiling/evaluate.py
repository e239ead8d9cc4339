#!/usr/bin/env python3
"""Recall, precision and FDR calibration of array_peaks' regions against the
planted truth, pooled over runs: evaluate.py LABEL DIR... where each DIR holds
truth.cod (simulate.py) and run_all.cod (array_peaks).

A reported region is true when it overlaps a planted region; a planted
region is found when a reported region at the cut-off overlaps it."""
import os
import sys


def rows(path):
    return [l.rstrip("\n").split("\t") for l in open(path) if l.strip() and not l.startswith("#")]


def main():
    label, dirs = sys.argv[1], sys.argv[2:]
    calls, planted = [], 0  # (reported fdr, true?, run, hit ids)
    for run, d in enumerate(dirs):
        truth = [(r[1], int(r[2]), int(r[3])) for r in rows(os.path.join(d, "truth.cod"))]
        planted += len(truth)
        for r in rows(os.path.join(d, "run_all.cod")):
            chrom, s, e = r[1], int(r[2]), int(r[3])
            hits = [i for i, (c, ts, te) in enumerate(truth) if c == chrom and s <= te and ts <= e]
            fdr = float(r[11]) if r[11] != "NA" else float("nan")
            calls.append((fdr, bool(hits), run, hits))
    print(f"| {label} | reported FDR <= | called | true | recall | precision | observed false fraction |")
    print("|---|---|---|---|---|---|---|")
    for cut in (0.01, 0.05, 0.1, 0.2, 0.5, 1.0):
        kept = [c for c in calls if c[0] <= cut]
        true = sum(1 for c in kept if c[1])
        found = len({(c[2], i) for c in kept for i in c[3]})
        false = (len(kept) - true) / len(kept) if kept else float("nan")
        print(f"| | {cut} | {len(kept)} | {true} | {found / planted:.2f} | {1 - false:.2f} | {false:.3f} |")


if __name__ == "__main__":
    main()
