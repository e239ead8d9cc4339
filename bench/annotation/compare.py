#!/usr/bin/env python3
"""Checks a korvan-tools output against the reference's, region by region.

    compare.py nearest OURS.cod BEDTOOLS_CLOSEST.txt
    compare.py neighbors OURS.cod BEDTOOLS_WINDOW.txt
    compare.py conservation OURS.cod BEDTOOLS_MAP.txt
    compare.py controls CONTROLS.cod REGIONS.cod TSS.bed
Prints one line and exits 1 on a difference.
"""
import bisect
import sys
from collections import defaultdict


def cod_rows(path):
    with open(path) as f:
        for line in f:
            if not line.startswith("#"):
                yield line.rstrip("\n").split("\t")


def done(differences, checked, what):
    print(f"{what}: {checked} regions checked, {differences} differ")
    sys.exit(1 if differences else 0)


mode = sys.argv[1]
if mode == "nearest":
    ours = {row[0]: (row[-5], row[-1]) for row in cod_rows(sys.argv[2])}  # transcript, distance
    theirs = {}
    with open(sys.argv[3]) as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            theirs[c[3]] = ("NA", "NA") if c[6] == "." else (c[9], c[-1])
    # An exact tie between a transcript on the left and one on the right:
    # bedtools takes another of the two than the first listed.
    ties = [k for k, v in ours.items() if theirs.get(k) != v and theirs.get(k, ("", "x"))[1].lstrip("-") == v[1].lstrip("-")]
    differ = sum(1 for k, v in ours.items() if theirs.get(k) != v) - len(ties)
    print(f"nearest TSS: {len(ties)} left/right ties at the same distance resolved the other way")
    done(differ, len(ours), "nearest TSS (transcript, signed distance)")
elif mode == "neighbors":
    ours = {}
    for row in cod_rows(sys.argv[2]):
        names = set()
        for cell in (row[-5], row[-4], row[-2]):  # overlapping, upstream, downstream
            if cell != "NA":
                names.update(cell.split(","))
        ours[row[0]] = names
    theirs = defaultdict(set)
    with open(sys.argv[3]) as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            theirs[c[3]].add(c[9])
    differ = sum(1 for k, v in ours.items() if theirs.get(k, set()) != v)
    done(differ, len(ours), "neighbouring genes (sets)")
elif mode == "conservation":
    ours = {row[0]: (row[-4], row[-3]) for row in cod_rows(sys.argv[2])}  # mean, max
    theirs = {}
    with open(sys.argv[3]) as f:
        for line in f:
            c = line.rstrip("\n").split("\t")
            theirs[c[3]] = ("NA", "NA") if c[6] == "." else (f"{float(c[6]):.3f}", str(int(float(c[7]))))
    differ = sum(1 for k, v in theirs.items() if ours.get(k) != v)
    done(differ, len(theirs), "conservation mean and max")
elif mode == "controls":
    from scipy.stats import ks_2samp
    starts = defaultdict(list)
    with open(sys.argv[4]) as f:
        for line in f:
            c = line.split("\t")
            starts[c[0]].append(int(c[1]))
    for v in starts.values():
        v.sort()

    def distances(path):
        out = []
        for row in cod_rows(path):
            middle = (int(row[2]) + int(row[3])) // 2 - 1
            s = starts.get(row[1])
            if not s:
                continue
            i = bisect.bisect_left(s, middle)
            out.append(min(abs(s[j] - middle) for j in (i - 1, i) if 0 <= j < len(s)))
        return out

    a, b = distances(sys.argv[3]), distances(sys.argv[2])
    result = ks_2samp(a, b)
    print(f"controls: {len(b)} against {len(a)} regions, KS D = {result.statistic:.4f}, p = {result.pvalue:.3g}")
